-- Versión 10: la base puede repartirse entre los servidores de varias oficinas (un cluster Galera),
-- que replica fila por fila y sólo tablas con clave primaria; configuracion no la tenía. Las
-- secuencias toman su paso de auto_increment_increment/auto_increment_offset (INCREMENT BY 0):
-- en un servidor solo siguen de uno en uno, y en el cluster cada nodo entrega números propios,
-- sin chocar con los de otra oficina.
SET NAMES utf8mb4;

ALTER TABLE configuracion ADD PRIMARY KEY (idlugar);
ALTER SEQUENCE seq_id_comprobante INCREMENT BY 0;
ALTER SEQUENCE seq_id_cuenta_contable INCREMENT BY 0;
ALTER SEQUENCE seq_id_pais INCREMENT BY 0;
ALTER SEQUENCE seq_id_provincia INCREMENT BY 0;
ALTER SEQUENCE seq_id_localidad INCREMENT BY 0;
ALTER SEQUENCE seq_id_tipo_documento INCREMENT BY 0;
ALTER SEQUENCE seq_id_conceptos_descuento INCREMENT BY 0;
ALTER SEQUENCE seq_id_socios INCREMENT BY 0;
ALTER SEQUENCE seq_id_motivos_alta INCREMENT BY 0;
ALTER SEQUENCE seq_id_tipo_socio INCREMENT BY 0;
ALTER SEQUENCE seq_id_formularios INCREMENT BY 0;
ALTER SEQUENCE seq_id_tipo_empleado INCREMENT BY 0;
ALTER SEQUENCE seq_id_bancos INCREMENT BY 0;
ALTER SEQUENCE seq_id_dependen INCREMENT BY 0;
ALTER SEQUENCE seq_id_proveedores INCREMENT BY 0;
ALTER SEQUENCE seq_id_planes INCREMENT BY 0;
ALTER SEQUENCE seq_id_usuarios INCREMENT BY 0;
ALTER SEQUENCE seq_id_perfiles INCREMENT BY 0;
ALTER SEQUENCE seq_id_formas_cobropago INCREMENT BY 0;
ALTER SEQUENCE seq_id_chequeras INCREMENT BY 0;
ALTER SEQUENCE seq_id_resultados_cobranza INCREMENT BY 0;
ALTER SEQUENCE seq_id_reglas INCREMENT BY 0;
ALTER SEQUENCE seq_id_juegos_reglas INCREMENT BY 0;
ALTER SEQUENCE seq_id_estados_socios INCREMENT BY 0;

INSERT INTO versiones (version, script) VALUES (10, '0010-cluster.sql');
