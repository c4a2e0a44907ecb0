-- Versión 3: los identificadores salen de secuencias de MariaDB, que no quedan bloqueadas hasta
-- el fin de la transacción (las filas seq_* bloqueaban a los demás puestos). Cada secuencia sigue
-- después del último número usado.
SET NAMES utf8mb4;

RENAME TABLE seq_id_comprobante TO seq_id_comprobante_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_comprobante START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_comprobante_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_comprobante_v2;

RENAME TABLE seq_id_cuenta_contable TO seq_id_cuenta_contable_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_cuenta_contable START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_cuenta_contable_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_cuenta_contable_v2;

RENAME TABLE seq_id_pais TO seq_id_pais_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_pais START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_pais_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_pais_v2;

RENAME TABLE seq_id_provincia TO seq_id_provincia_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_provincia START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_provincia_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_provincia_v2;

RENAME TABLE seq_id_localidad TO seq_id_localidad_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_localidad START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_localidad_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_localidad_v2;

RENAME TABLE seq_id_tipo_documento TO seq_id_tipo_documento_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_tipo_documento START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_tipo_documento_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_tipo_documento_v2;

RENAME TABLE seq_id_conceptos_descuento TO seq_id_conceptos_descuento_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_conceptos_descuento START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_conceptos_descuento_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_conceptos_descuento_v2;

RENAME TABLE seq_id_socios TO seq_id_socios_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_socios START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_socios_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_socios_v2;

RENAME TABLE seq_id_motivos_alta TO seq_id_motivos_alta_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_motivos_alta START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_motivos_alta_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_motivos_alta_v2;

RENAME TABLE seq_id_tipo_socio TO seq_id_tipo_socio_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_tipo_socio START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_tipo_socio_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_tipo_socio_v2;

RENAME TABLE seq_id_formularios TO seq_id_formularios_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_formularios START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_formularios_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_formularios_v2;

RENAME TABLE seq_id_tipo_empleado TO seq_id_tipo_empleado_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_tipo_empleado START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_tipo_empleado_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_tipo_empleado_v2;

RENAME TABLE seq_id_bancos TO seq_id_bancos_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_bancos START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_bancos_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_bancos_v2;

RENAME TABLE seq_id_dependen TO seq_id_dependen_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_dependen START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_dependen_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_dependen_v2;

RENAME TABLE seq_id_proveedores TO seq_id_proveedores_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_proveedores START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_proveedores_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_proveedores_v2;

RENAME TABLE seq_id_planes TO seq_id_planes_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_planes START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_planes_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_planes_v2;

RENAME TABLE seq_id_usuarios TO seq_id_usuarios_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_usuarios START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_usuarios_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_usuarios_v2;

RENAME TABLE seq_id_perfiles TO seq_id_perfiles_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_perfiles START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_perfiles_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_perfiles_v2;

RENAME TABLE seq_id_formas_cobropago TO seq_id_formas_cobropago_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_formas_cobropago START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_formas_cobropago_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_formas_cobropago_v2;

RENAME TABLE seq_id_chequeras TO seq_id_chequeras_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_chequeras START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_chequeras_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_chequeras_v2;

RENAME TABLE seq_id_resultados_cobranza TO seq_id_resultados_cobranza_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_resultados_cobranza START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_resultados_cobranza_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_resultados_cobranza_v2;

RENAME TABLE seq_id_reglas TO seq_id_reglas_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_reglas START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_reglas_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_reglas_v2;

RENAME TABLE seq_id_juegos_reglas TO seq_id_juegos_reglas_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_juegos_reglas START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_juegos_reglas_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_juegos_reglas_v2;

RENAME TABLE seq_id_estados_socios TO seq_id_estados_socios_v2;
SET @s = (SELECT CONCAT('CREATE SEQUENCE seq_id_estados_socios START WITH ', IFNULL(MAX(id), 0) + 1, ' MINVALUE 1 NOCYCLE ENGINE=InnoDB') FROM seq_id_estados_socios_v2);
PREPARE crear FROM @s;
EXECUTE crear;
DEALLOCATE PREPARE crear;
DROP TABLE seq_id_estados_socios_v2;

INSERT INTO versiones (version, script) VALUES (3, '0003-secuencias.sql');
