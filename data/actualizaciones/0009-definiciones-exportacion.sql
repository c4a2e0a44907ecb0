-- Versión 9: las dependencias de los archivos de exportación (pagos de Garrahan, deudas de
-- Legislatura) se leen de definiciones, como todo código de la instalación. Una instalación que
-- ya las tenga conserva sus valores.
SET NAMES utf8mb4;

INSERT IGNORE INTO definiciones (id_definicion, descripcion, variable, tipo) VALUES
('DEP_GARRAHAN', 'Dependencia del archivo de pagos Garrahan', '00100002', 17),
('DEP_LEGISLATURA', 'Dependencia del archivo de deudas Legislatura', '00100003', 17);

INSERT INTO versiones (version, script) VALUES (9, '0009-definiciones-exportacion.sql');
