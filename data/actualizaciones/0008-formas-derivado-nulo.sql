-- Versión 8: una forma de cobro/pago sin comprobante derivado no tiene cómo numerarlo, y guarda
-- NULL en nro_derivado_nulo como en comp_derivado.
SET NAMES utf8mb4;

ALTER TABLE forma_cobropago
  MODIFY nro_derivado_nulo tinyint DEFAULT NULL;

INSERT INTO versiones (version, script) VALUES (8, '0008-formas-derivado-nulo.sql');
