-- Versión 12: toda tabla tiene clave primaria. Galera (varias oficinas, un cluster) replica fila
-- por fila y no garantiza borrados ni cambios en una tabla sin ella. Las que no tenían una reciben
-- la columna invisible fila, numerada por el servidor: no aparece en SELECT * ni en un INSERT
-- sin lista de columnas, así que lo que ya las leía o escribía sigue igual.
SET NAMES utf8mb4;

ALTER TABLE bajas_comprobantes ADD COLUMN fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (fila);
ALTER TABLE asientos ADD COLUMN fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (fila);
ALTER TABLE cambios_sueldos ADD COLUMN fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (fila);
ALTER TABLE planes_socio ADD COLUMN fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (fila);
ALTER TABLE planes_periodo ADD COLUMN fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (fila);
ALTER TABLE novedades_prestaciones ADD COLUMN fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (fila);
ALTER TABLE ordenes_cobranza_generadas ADD COLUMN fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (fila);
ALTER TABLE altas_debitos ADD COLUMN fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (fila);
ALTER TABLE importes_cobranzas ADD COLUMN fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (fila);

INSERT INTO versiones (version, script) VALUES (12, '0012-claves-primarias.sql');
