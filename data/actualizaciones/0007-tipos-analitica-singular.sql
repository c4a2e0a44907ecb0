-- Los comprobantes impresos arman con la descripción del tipo de analítica los textos de sus
-- copias ("PARA EL SOCIO", "CARPETA PROVEEDOR"): van en singular. Solo se cambian las que siguen
-- como las dejó la instalación.
UPDATE tipo_analitica SET descripcion = 'Socio' WHERE id_tipo_analitica = 'SOC' AND descripcion = 'Socios';
UPDATE tipo_analitica SET descripcion = 'Dependencia' WHERE id_tipo_analitica = 'DEP' AND descripcion = 'Dependencias';
UPDATE tipo_analitica SET descripcion = 'Banco' WHERE id_tipo_analitica = 'BCO' AND descripcion = 'Bancos';
UPDATE tipo_analitica SET descripcion = 'Proveedor' WHERE id_tipo_analitica = 'PRV' AND descripcion = 'Proveedores';

INSERT INTO versiones (version, script) VALUES (7, '0007-tipos-analitica-singular.sql');
