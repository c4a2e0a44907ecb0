-- Versión 5: los teléfonos del socio admiten lo que admite el formulario de socios (particular y
-- celular 50 caracteres, laboral 80), también en su copia de auditoría.
SET NAMES utf8mb4;

ALTER TABLE socios
  MODIFY telefono_p varchar(50) DEFAULT NULL,
  MODIFY telefono_l varchar(80) DEFAULT NULL,
  MODIFY celular varchar(50) DEFAULT NULL;

ALTER TABLE abm_socios
  MODIFY telefono_p varchar(50) DEFAULT NULL,
  MODIFY telefono_l varchar(80) DEFAULT NULL,
  MODIFY celular varchar(50) DEFAULT NULL;

INSERT INTO versiones (version, script) VALUES (5, '0005-socios-telefonos.sql');
