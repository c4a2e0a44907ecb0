-- Versión 6: la asignación de una prestación fija guarda el comprobante de la asignación que
-- reemplaza (la autorización de descuento lo imprime como "Reemplaza a:").
SET NAMES utf8mb4;

ALTER TABLE planes_socio
  ADD COLUMN id_comprob_ant varchar(12) DEFAULT NULL AFTER reemplazado;

INSERT INTO versiones (version, script) VALUES (6, '0006-planes-socio-anterior.sql');
