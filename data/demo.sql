-- Orbelia: una pequeña asociación de demostración, sobre data/schema.sql + data/instalacion.sql.
-- Ejercicio abierto con sus períodos alrededor de hoy; las tres dependencias de descuento por
-- planilla con su procesador; los dos bancos con cobranza; otras dependencias y proveedores;
-- planes de cada tipo; 200 socios con CUIL y CBU válidos (y algunos inválidos a propósito);
-- usuarios con perfiles más estrechos; un juego de reglas; algunas órdenes de dinero y recibos.
-- Las secuencias seq_* quedan en el último número usado.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------- ejercicios y períodos

INSERT INTO ejercicios (ejercicio, periodo_desde, periodo_hasta, estado)
SELECT CAST(YEAR(CURDATE()) - 1 AS CHAR), CONCAT(YEAR(CURDATE()) - 1, '01'), CONCAT(YEAR(CURDATE()) - 1, '12'), 'A'
UNION ALL
SELECT CAST(YEAR(CURDATE()) AS CHAR), CONCAT(YEAR(CURDATE()), '01'), CONCAT(YEAR(CURDATE()), '12'), 'A';

-- Año anterior: cerrados salvo los dos últimos meses; año en curso: todos abiertos.
INSERT INTO periodos (periodo, estado, ejercicio)
SELECT CONCAT(y.anio, LPAD(m.seq, 2, '0')),
       IF(y.anio = YEAR(CURDATE()) OR m.seq >= 11, 'A', 'C'),
       CAST(y.anio AS CHAR)
FROM seq_1_to_12 m
JOIN (SELECT YEAR(CURDATE()) - 1 AS anio UNION ALL SELECT YEAR(CURDATE())) y;

-- ---------------------------------------------------------------- geografía

INSERT INTO localidades (id_localidad, descripcion, id_provincia) VALUES
('00100001', 'Ciudad Autónoma de Buenos Aires', '001001'),
('00100002', 'La Plata', '001002'),
('00100003', 'Quilmes', '001002'),
('00100004', 'Lomas de Zamora', '001002'),
('00100005', 'San Isidro', '001002'),
('00100006', 'Cañuelas', '001002');
SELECT SETVAL(seq_id_localidad, 6);

-- ---------------------------------------------------------------- bancos, dependencias, proveedores

INSERT INTO bancos (id_analitica, descripcion, gestiona_cobranza, procesador_cobranza, path_envio, nom_arch_envio, path_recepcion, nom_arch_recepcion, permite_emitir_cheques, a_orden_de, domicilio) VALUES
('00100001', 'Banco de Galicia y Buenos Aires', 1, 'PROCESADOR_COBRANZA_GALICIA', 'C:\\Orbelia\\Envio\\Galicia', 'GALICIA.TXT', 'C:\\Orbelia\\Recepcion\\Galicia', 'GALRESP.TXT', 1, 'Banco de Galicia y Buenos Aires S.A.U.', 'Tte. Gral. J. D. Perón 430, CABA'),
('00100002', 'Banco Credicoop', 1, 'PROCESADOR_COBRANZA_CREDICOOP', '/srv/orbelia/envio/credicoop', 'CREDICOOP.TXT', '/srv/orbelia/recepcion/credicoop', 'CREDRESP.TXT', 0, 'Banco Credicoop Coop. Ltdo.', 'Reconquista 484, CABA'),
('00100003', 'Banco de la Nación Argentina', 0, NULL, NULL, NULL, NULL, NULL, 1, 'Banco de la Nación Argentina', 'Bartolomé Mitre 326, CABA');
SELECT SETVAL(seq_id_bancos, 3);

INSERT INTO dependen (id_analitica, nro_dependencia, descripcion, domicilio, cobro_por_recibo, cobro_por_banco, f_tent_corte, f_tent_envio, f_tent_cierre_cob, f_deposito_sueldo, habilitada, periodo_deshabilitada, gastos_fijos, gastos_porcent, path_envio, nom_arch_envio, path_recepcion, nom_arch_recepcion, porcent_descuento, lim_inf_descuento, lim_sup_descuento, vgac, porcent_aprob, importe_minimo, a_orden_de, procesador_cobranza, codigo_prestaciones, nivel_inicial_socios, minimo_anulacion_nivel, utiliza_certificaciones) VALUES
('00100001', '0101', 'Legislatura de la Ciudad', 'Perú 130, CABA', 1, 0, ' -10', ' -5', 'F05', DATE_FORMAT(CURDATE(), '%Y-%m-05'), 1, NULL, 50.00, 0.0100, 'C:\\Orbelia\\Envio\\Legislatura', 'LEGIS.TXT', 'C:\\Orbelia\\Recepcion\\Legislatura', 'LEGRESP.TXT', 0.0100, 500.00, 5000.00, 0.0500, 0.3000, 10.00, 'Legislatura de la Ciudad Autónoma de Buenos Aires', 'PROCESADOR_COBRANZA_LEGISLATURA', 'LEG', 3, 50000.00, 0),
('00100002', '0102', 'Gobierno de la Ciudad', 'Uspallata 3160, CABA', 1, 0, ' -12', ' -7', 'F08', DATE_FORMAT(CURDATE(), '%Y-%m-04'), 1, NULL, 50.00, 0.0100, '/srv/orbelia/envio/gcba', 'GCBA.TXT', '/srv/orbelia/recepcion/gcba', 'GCBARESP.TXT', 0.0100, 500.00, 5000.00, 0.0500, 0.3000, 10.00, 'Gobierno de la Ciudad Autónoma de Buenos Aires', 'PROCESADOR_COBRANZA_GOBIERNO_CIUDAD', '604', 3, 50000.00, 1),
('00100003', '0103', 'Hospital de Pediatría Garrahan', 'Combate de los Pozos 1881, CABA', 1, 0, ' -10', ' -6', 'F06', DATE_FORMAT(CURDATE(), '%Y-%m-03'), 1, NULL, 40.00, 0.0100, '/srv/orbelia/envio/garrahan', 'GARRAHAN.TXT', '/srv/orbelia/recepcion/garrahan', 'GARRESP.TXT', 0.0100, 500.00, 5000.00, 0.0500, 0.3000, 10.00, 'Hospital de Pediatría S.A.M.I.C. Prof. Dr. Juan P. Garrahan', 'PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN', 'HG', 2, 40000.00, 0),
('00100004', '0104', 'Municipalidad de Quilmes', 'Alberdi 500, Quilmes', 0, 1, ' -10', ' -5', 'F05', DATE_FORMAT(CURDATE(), '%Y-%m-06'), 1, NULL, 30.00, 0.0000, NULL, NULL, NULL, NULL, 0.0100, 300.00, 3000.00, 0.0300, 0.2500, 10.00, 'Municipalidad de Quilmes', NULL, NULL, 2, 30000.00, 0),
('00100005', '0105', 'Escuela Nº 5 D.E. 3 "Peña y O''Brien"', 'Bolívar 1235, CABA', 1, 0, ' -10', ' -5', 'F05', DATE_FORMAT(CURDATE(), '%Y-%m-05'), 1, NULL, 30.00, 0.0000, NULL, NULL, NULL, NULL, 0.0100, 300.00, 3000.00, 0.0300, 0.2500, 10.00, 'Escuela Nº 5 D.E. 3', NULL, NULL, 1, 20000.00, 0),
('00100006', '0106', 'Cooperativa El Ñandú', 'Av. Mitre 2020, Avellaneda', 0, 1, ' -10', ' -5', 'F05', DATE_FORMAT(CURDATE(), '%Y-%m-07'), 1, NULL, 30.00, 0.0000, NULL, NULL, NULL, NULL, 0.0100, 300.00, 3000.00, 0.0300, 0.2500, 10.00, 'Cooperativa de Trabajo El Ñandú Ltda.', NULL, NULL, 1, 20000.00, 0);
SELECT SETVAL(seq_id_dependen, 6);

INSERT INTO dependen_lugar (idlugarinstal, iddependen)
SELECT '001', id_analitica FROM dependen;

INSERT INTO proveedores (id_analitica, descripcion, path_envio, nom_arch_envio, path_recepcion, nom_arch_recepcion, a_orden_de, rubro, domicilio, id_localidad, telefono, codigo_postal) VALUES
('00100001', 'Óptica Núñez', NULL, NULL, NULL, NULL, 'Óptica Núñez S.R.L.', 'Óptica', 'Cabildo 2040', '00100001', '4781-0000', '1428'),
('00100002', 'Farmacia D''Angelo', NULL, NULL, NULL, NULL, 'Farmacia D''Angelo S.C.S.', 'Farmacia', 'Calle 7 Nº 1100', '00100002', '0221-421-0000', '1900'),
('00100003', 'Electrodomésticos Peña', NULL, NULL, NULL, NULL, 'Peña Hnos. S.A.', 'Electrodomésticos', 'Rivadavia 300', '00100003', '4253-0000', '1878'),
('00100004', 'Seguros La Cigüeña', '/srv/orbelia/envio/seguros', 'SEGUROS.TXT', NULL, NULL, 'La Cigüeña Compañía de Seguros S.A.', 'Seguros', 'Florida 100', '00100001', '4320-0000', '1005');
SELECT SETVAL(seq_id_proveedores, 4);

-- Códigos de retorno de los bancos (clasificación: valores de las definiciones de tipo 15).
INSERT INTO codigos_retorno (id_tipo_analitica, id_analitica, codigo, descripcion, tipo) VALUES
('BCO', '00100001', 'R02', 'Cuenta cerrada o suspendida', 'CTA'),
('BCO', '00100001', 'R03', 'Cuenta inexistente', 'CTA'),
('BCO', '00100001', 'R08', 'Orden de no pagar', 'ADH'),
('BCO', '00100001', 'R10', 'Falta de fondos', 'FON'),
('BCO', '00100001', 'R19', 'Importe erróneo', 'OTR'),
('BCO', '00100002', '01', 'Falta de fondos', 'FON'),
('BCO', '00100002', '02', 'Cuenta cerrada', 'CTA'),
('BCO', '00100002', '05', 'Baja de adhesión', 'ADH'),
('BCO', '00100002', '99', 'Rechazo por otro motivo', 'OTR');

-- ---------------------------------------------------------------- conceptos, formularios

INSERT INTO conceptos_descuento (id_descuento, descripcion) VALUES
('001001', 'Obra social'), ('001002', 'Sindicato'), ('001003', 'Embargo judicial');
SELECT SETVAL(seq_id_conceptos_descuento, 3);

INSERT INTO formularios (id_formulario, descripcion) VALUES
('001001', 'Solicitud de ingreso'), ('001002', 'Autorización de débito'), ('001003', 'Fotocopia de DNI');
SELECT SETVAL(seq_id_formularios, 3);

-- ---------------------------------------------------------------- planes

INSERT INTO planes (idplan, descripcion, nivel, nivel_usuario, cuotas, tnav, id_tipo_analitica, id_analitica, id_cuenta_contable, obtencion_descuento, permite_mas_de_uno, suspendido, especial, proveed_en_cuotas, tipo, induccion, codigo_prestacion, factor_sueldo, valor_alta, valor_baja, ignorar_gastos_intereses, fecha_fin) VALUES
('001001', 'Préstamo personal 12 cuotas', 1, 9, 12, 0.600000, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 'D', 1.00, NULL, NULL, NULL, NULL, 0, NULL),
('001002', 'Préstamo personal 24 cuotas', 3, 9, 24, 0.700000, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 'D', 1.00, NULL, NULL, NULL, NULL, 0, NULL),
('001003', 'Préstamo especial 6 cuotas', 5, 99, 6, 0.450000, NULL, NULL, NULL, NULL, 0, 0, 1, NULL, 'D', 0.50, NULL, NULL, NULL, NULL, 1, NULL),
('001004', 'Anteojos Óptica Núñez', 1, 9, 6, 0.300000, 'PRV', '00100001', '00100016', NULL, 0, 0, 0, 0, 'C', 1.00, NULL, NULL, NULL, NULL, 0, NULL),
('001005', 'Electrodomésticos Peña (a cargo del proveedor)', 2, 9, 10, 0.050000, 'PRV', '00100003', '00100016', NULL, 0, 0, 0, 1, 'C', 1.00, NULL, NULL, NULL, NULL, 0, NULL),
('001006', 'Cuota social', 0, 9, NULL, 0.000000, 'NIN', NULL, '00100018', 'T', 0, 0, 0, NULL, 'P', 1.00, NULL, NULL, NULL, NULL, 0, NULL),
('001007', 'Subsidio por sepelio', 1, 9, NULL, 0.000000, 'PRV', '00100004', '00100021', 'M', 1, 0, 0, NULL, 'P', 1.00, NULL, NULL, NULL, NULL, 0, NULL),
('001008', 'Seguro de vida La Cigüeña', 1, 9, NULL, 0.100000, 'PRV', '00100004', '00100021', 'X', 0, 0, 0, NULL, 'P', 1.00, 'SV01', 0.0050, 1500.00, 0.00, 0, NULL);
SELECT SETVAL(seq_id_planes, 8);

-- Importe por tabla de la cuota social en los períodos del año en curso.
INSERT INTO planes_periodo (id_plan, id_socio, periodo, id_comprob, importe)
SELECT '001006', NULL, CONCAT(YEAR(CURDATE()), LPAD(seq, 2, '0')), NULL, 1500.00 FROM seq_1_to_12;

-- ---------------------------------------------------------------- socios

-- 200 socios. CUIL: prefijo 20 (varones) o 27 (mujeres) + DNI + dígito verificador módulo 11 con
-- pesos 5,4,3,2,7,6,5,4,3,2 (prefijo 23 cuando el dígito daría 10). CBU: bloque 1 = banco (3) +
-- sucursal (4) + dígito (pesos 3,9,7,1,3,9,7, S mod 10); bloque 2 = cuenta (13) + dígito (pesos
-- 3,9,7,1,3,9,7,1,3,9,7,1,3, (10 - S mod 10) mod 10). 
-- Con CUIL inválido a propósito: socios 7, 77, 177. Con CBU inválida: 13 (bloque 1), 113 y 151
-- (bloque 2). Sin CBU: cada décimo socio. Los socios comunes tienen todos sus datos y ningún
-- estado; algunos tienen un estado (suspendidos: 5, 45, 85, 125, 165; en gestión judicial: 99)
-- y cada vigésimo quinto está marcado para verificar sus datos, para ver sus avisos al elegirlos.
CREATE TEMPORARY TABLE demo_socios (
  n int NOT NULL PRIMARY KEY,
  apellido varchar(50), nombre varchar(50), sexo char(1), dni char(8),
  pre char(2), cuil char(11), cbu1 varchar(8), cbu2 varchar(14)
) ENGINE=MEMORY;

INSERT INTO demo_socios (n, apellido, nombre, sexo, dni)
SELECT seq,
  ELT(1 + seq MOD 20, 'González', 'Núñez', 'Peña', 'O''Connor', 'D''Alessandro', 'Muñoz', 'Pérez',
      'Fernández', 'López', 'Martínez', 'Ibáñez', 'Rodríguez', 'Gómez', 'Díaz', 'Sánchez', 'Romero',
      'Álvarez', 'Acuña', 'Cañete', 'Mañán'),
  IF(seq MOD 2 = 0,
     ELT(1 + (seq DIV 2) MOD 10, 'María', 'Lucía', 'Ángela', 'Sofía', 'Inés', 'Begoña', 'Mónica', 'Verónica', 'Belén', 'Noelia'),
     ELT(1 + (seq DIV 2) MOD 10, 'Juan', 'José María', 'Martín', 'Agustín', 'Joaquín', 'Nicolás', 'Sebastián', 'Iñaki', 'Ramón', 'Germán')),
  IF(seq MOD 2 = 0, 'F', 'M'),
  CAST(20000000 + seq * 102947 AS CHAR)
FROM seq_1_to_200;

-- Suma ponderada del DNI (posiciones 3 a 10 del CUIL).
UPDATE demo_socios SET pre = IF(sexo = 'F', '27', '20');
UPDATE demo_socios SET pre = '23'
WHERE (11 - (SUBSTR(pre,1,1)*5 + SUBSTR(pre,2,1)*4 + SUBSTR(dni,1,1)*3 + SUBSTR(dni,2,1)*2 + SUBSTR(dni,3,1)*7
       + SUBSTR(dni,4,1)*6 + SUBSTR(dni,5,1)*5 + SUBSTR(dni,6,1)*4 + SUBSTR(dni,7,1)*3 + SUBSTR(dni,8,1)*2) MOD 11) MOD 11 = 10;
UPDATE demo_socios SET cuil = CONCAT(pre, dni,
  (11 - (SUBSTR(pre,1,1)*5 + SUBSTR(pre,2,1)*4 + SUBSTR(dni,1,1)*3 + SUBSTR(dni,2,1)*2 + SUBSTR(dni,3,1)*7
       + SUBSTR(dni,4,1)*6 + SUBSTR(dni,5,1)*5 + SUBSTR(dni,6,1)*4 + SUBSTR(dni,7,1)*3 + SUBSTR(dni,8,1)*2) MOD 11) MOD 11);

-- Bloques de la CBU sin dígito verificador; luego el dígito.
UPDATE demo_socios SET
  cbu1 = CONCAT(ELT(1 + n MOD 3, '007', '191', '011'), LPAD(100 + (n * 37) MOD 900, 4, '0')),
  cbu2 = CONCAT('000', LPAD((n * 98765431) MOD 10000000000, 10, '0'));
UPDATE demo_socios SET
  cbu1 = CONCAT(cbu1, (SUBSTR(cbu1,1,1)*3 + SUBSTR(cbu1,2,1)*9 + SUBSTR(cbu1,3,1)*7 + SUBSTR(cbu1,4,1)*1
        + SUBSTR(cbu1,5,1)*3 + SUBSTR(cbu1,6,1)*9 + SUBSTR(cbu1,7,1)*7) MOD 10),
  cbu2 = CONCAT(cbu2, (10 - (SUBSTR(cbu2,1,1)*3 + SUBSTR(cbu2,2,1)*9 + SUBSTR(cbu2,3,1)*7 + SUBSTR(cbu2,4,1)*1
        + SUBSTR(cbu2,5,1)*3 + SUBSTR(cbu2,6,1)*9 + SUBSTR(cbu2,7,1)*7 + SUBSTR(cbu2,8,1)*1
        + SUBSTR(cbu2,9,1)*3 + SUBSTR(cbu2,10,1)*9 + SUBSTR(cbu2,11,1)*7 + SUBSTR(cbu2,12,1)*1
        + SUBSTR(cbu2,13,1)*3) MOD 10) MOD 10);

-- Los inválidos a propósito.
UPDATE demo_socios SET cuil = CONCAT(SUBSTR(cuil, 1, 10), (SUBSTR(cuil, 11, 1) + 1) MOD 10) WHERE n IN (7, 77, 177);
UPDATE demo_socios SET cbu1 = CONCAT(SUBSTR(cbu1, 1, 7), (SUBSTR(cbu1, 8, 1) + 1) MOD 10) WHERE n = 13;
UPDATE demo_socios SET cbu2 = CONCAT(SUBSTR(cbu2, 1, 13), (SUBSTR(cbu2, 14, 1) + 1) MOD 10) WHERE n IN (113, 151);
UPDATE demo_socios SET cbu1 = NULL, cbu2 = NULL WHERE n MOD 10 = 0;

INSERT INTO socios (id_analitica, apellido, nombre, descripcion, id_tipo_documento, nro_documento, fecha_nacimiento, sexo, domicilio, id_localidad, codigo_postal, telefono_p, iddependencia, legajo, telefono_l, id_tipo_empleado, cuil, sueldobruto, dia_cobro, tipo_cuenta_banco, cbu1, cbu2, cobra_adelanto, nivel, nivel_anterior, aprobado, debito_autorizado, a_orden_de, lugar_trabajo, id_tipo_socio, referencia, fecha_ingreso, fecha_baja, id_motivo_alta, id_tipo_analitica_garante, id_analitica_garante, id_estado, nivel_antes_cierre, codigo_cobranza, verificar_datos, observaciones, fecha_certificacion, celular, email)
SELECT
  CONCAT('001', LPAD(n, 5, '0')),
  apellido, nombre, CONCAT(apellido, ', ', nombre),
  '001001', dni,
  DATE_ADD('1960-01-01', INTERVAL (n * 113) MOD 14000 DAY),
  sexo,
  CONCAT(ELT(1 + n MOD 5, 'Av. Rivadavia', 'Güemes', 'Av. Corrientes', 'Pasaje O''Higgins', 'Calle Peña'), ' ', 100 + (n * 17) MOD 3000),
  CONCAT('001', LPAD(1 + n MOD 6, 5, '0')),
  CAST(1000 + (n * 13) MOD 900 AS CHAR),
  CONCAT('4', LPAD((n * 7919) MOD 10000000, 7, '0')),
  -- reparto: la mayoría en las tres dependencias de planilla
  CONCAT('001', LPAD(ELT(1 + n MOD 10, 1, 1, 1, 2, 2, 2, 3, 3, 4, IF(n MOD 20 = 9, 5, 6)), 5, '0')),
  LPAD(10000 + n * 7, 6, '0'),
  CONCAT('4', LPAD((n * 6007) MOD 10000000, 7, '0')),
  CONCAT('001', LPAD(1 + n MOD 3, 3, '0')),
  cuil,
  150000.00 + (n * 7919) MOD 600000,
  IF(n MOD 7 = 0, -1, 1 + n MOD 10),
  IF(cbu1 IS NULL, 0, 1 + n MOD 2),
  cbu1, cbu2,
  IF(n MOD 11 = 0, 1, 0),
  1 + n MOD 9,
  NULL,
  ROUND((150000.00 + (n * 7919) MOD 600000) * 0.83 * 0.30, 2),
  IF(cbu1 IS NOT NULL AND n MOD 3 = 0, 1, 0),
  CONCAT(apellido, ', ', nombre),
  ELT(1 + n MOD 4, 'Administración', 'Mesa de entradas', 'Tesorería', 'Personal'),
  CONCAT('001', LPAD(1 + n MOD 3, 3, '0')),
  NULL,
  DATE_SUB(CURDATE(), INTERVAL 30 + (n * 37) MOD 3650 DAY),
  IF(n MOD 50 = 0, DATE_SUB(CURDATE(), INTERVAL n MOD 20 DAY), NULL),
  CONCAT('001', LPAD(1 + n MOD 3, 3, '0')),
  NULL, NULL,
  CASE WHEN n MOD 40 = 5 THEN '001002' WHEN n = 99 THEN '001003' ELSE NULL END,
  NULL,
  CASE WHEN n MOD 40 = 1 THEN 'I' WHEN n MOD 40 = 2 THEN 'K' WHEN n MOD 40 = 3 THEN 'J' ELSE NULL END,
  IF(n MOD 25 = 0, 1, 0),
  NULL,
  IF(n MOD 10 IN (3, 4), DATE_ADD(CURDATE(), INTERVAL 180 DAY), NULL),
  CONCAT('11', LPAD((n * 104729) MOD 100000000, 8, '0')),
  CONCAT('socio', n, '@example.com')
FROM demo_socios;
SELECT SETVAL(seq_id_socios, 200);

DROP TEMPORARY TABLE IF EXISTS demo_socios;

INSERT INTO descuentos_socio (id_socio, id_descuento, importe)
SELECT id_analitica, '001001', ROUND(sueldobruto * 0.03, 2) FROM socios WHERE CAST(SUBSTR(id_analitica, 4) AS UNSIGNED) MOD 2 = 0;
INSERT INTO formularios_socios (id_formulario, id_socio)
SELECT '001001', id_analitica FROM socios;

-- Prestaciones fijas: cuota social para los socios activos.
INSERT INTO planes_socio (id_socio, id_plan, id_comprob, cuotas_total, cuotas_descontadas, fecha_inicio, fecha_fin, importe_inicial, suspendido, reemplazado)
SELECT id_analitica, '001006', NULL, NULL, 0, fecha_ingreso, NULL, 1500.00, 0, 0 FROM socios WHERE fecha_baja IS NULL;

-- ---------------------------------------------------------------- usuarios y perfiles

INSERT INTO perfiles (id_perfil, descripcion) VALUES
('001002', 'Caja'), ('001003', 'Cobranzas'), ('001004', 'Consulta');
SELECT SETVAL(seq_id_perfiles, 4);

INSERT INTO perfiles_forms (id_perfil, id_form)
SELECT '001002', id FROM forms WHERE id IN (11, 12, 47, 65, 15, 16, 17, 0, 25, 46);
INSERT INTO perfiles_forms (id_perfil, id_form)
SELECT '001003', id FROM forms WHERE categoria IN ('COBRANZAS', 'CIERRE') OR id IN (11, 12, 46);
INSERT INTO perfiles_forms (id_perfil, id_form)
SELECT '001004', id FROM forms WHERE id IN (11, 12, 25, 29, 37, 69, 46);

-- Contraseña de cada uno: su nombre corto en minúsculas (MD5 del nombre en mayúsculas + clave).
INSERT INTO usuarios (coduser, nombre, nombrecorto, nivel, plus_porcentaje, pass) VALUES
('001002', 'Ana Muñoz', 'CAJA', 3, 0.0500, UPPER(MD5('CAJAcaja'))),
('001003', 'Raúl D''Elía', 'COBRANZAS', 5, 0.1000, UPPER(MD5('COBRANZAScobranzas'))),
('001004', 'Inés Peña', 'CONSULTA', 1, 0.0000, UPPER(MD5('CONSULTAconsulta')));
SELECT SETVAL(seq_id_usuarios, 4);

INSERT INTO usuarios_perfiles (id_usuario, id_perfil) VALUES
('001002', '001002'), ('001003', '001003'), ('001004', '001004');

-- Cada usuario trabaja con los socios de sus dependencias.
INSERT INTO dependen_usuarios (iddependen, idusuario)
SELECT d.id_analitica, u.coduser FROM dependen d JOIN usuarios u
WHERE u.coduser = '001001'
   OR (u.coduser = '001002' AND d.id_analitica IN ('00100001', '00100002'))
   OR (u.coduser IN ('001003', '001004'));

-- ---------------------------------------------------------------- chequeras

INSERT INTO chequeras (id_chequera, id_tipo_analitica, id_analitica, id_tipo_comprob, nro_chequera, tipo, letra_serie, nro_desde, nro_hasta, activa, prox_nro, prox_sec, cheques_a_mano) VALUES
('00100001', 'BCO', '00100003', 'CHQ', '0001', 'PRE-IMPRESA', 'A', 10000001, 10000050, 1, 10000001, 1, 0),
('00100002', 'BCO', '00100001', 'CHQ', '0002', 'MANUAL', 'B', 20000001, 20000025, 1, 20000001, 1, 0);
SELECT SETVAL(seq_id_chequeras, 2);

-- Formatos de impresión de los cheques pre-impresos (dos posiciones en el formulario continuo:
-- ESC @, renglones separados por CR LF, el importe en letras en dos segmentos) y las secuencias
-- de la chequera pre-impresa del Banco de la Nación.
INSERT INTO formato_cheque (id_formato, descripcion, cadena) VALUES
('00100001', 'Nación - posición superior', ',27,64;%ESPACIOS40%%IMPNUM%,13,10,13,10;%ESPACIOS20%%FEMILET1%,13,10;%ESPACIOS20%%FCONLETCPD1%,13,10,13,10;%ESPACIOS12%%AORDENDE5020%,13,10;%ESPACIOS12%%IMPLET5545%,13,10,13,10,13,10'),
('00100002', 'Nación - posición inferior', ',27,64,13,10;%ESPACIOS40%%IMPNUM%,13,10,13,10;%ESPACIOS20%%FEMILET1%,13,10;%ESPACIOS20%%FCONLETCPD1%,13,10,13,10;%ESPACIOS12%%AORDENDE5020%,13,10;%ESPACIOS12%%IMPLET5545%,13,10,13,10'),
('00100003', 'Galicia - formulario único', ',27,64;%ESPACIOS45%%IMPNUM%,13,10;%ESPACIOS15%%FEMILET2%,13,10,13,10;%ESPACIOS10%%AORDENDE60-5%,13,10;%ESPACIOS10%%IMPLET6060%,13,10,13,10');
INSERT INTO secuencia_chequera (id_chequera, secuencia, id_formato) VALUES
('00100001', 1, '00100001'), ('00100001', 2, '00100002'),
('00100002', 1, '00100003');

-- ---------------------------------------------------------------- reglas de cobranza

INSERT INTO juegos_reglas (id_juego_reglas, interprete, descripcion, activo) VALUES
('00100001', 'INTERPRETE_CRITERIOCOBRANZA', 'Criterio general', 1),
('00100002', 'INTERPRETE_CRITERIOCOBRANZA', 'Todo por planilla', 0);
SELECT SETVAL(seq_id_juegos_reglas, 2);

INSERT INTO reglas (id_regla, id_juego_reglas, interprete, orden) VALUES
('00100001', '00100001', 'INTERPRETE_CRITERIOCOBRANZA', 1),
('00100002', '00100001', 'INTERPRETE_CRITERIOCOBRANZA', 2),
('00100003', '00100002', 'INTERPRETE_CRITERIOCOBRANZA', 1);
SELECT SETVAL(seq_id_reglas, 3);

INSERT INTO operandos_reglas (id_operando, interprete, tipo, operando, tipo_valor, referencias) VALUES
(1, 'INTERPRETE_CRITERIOCOBRANZA', 'CALC', 'DEBITOAUTORIZADO', 'BOOLEAN', 1),
(2, 'INTERPRETE_CRITERIOCOBRANZA', 'CONS', '1', 'BOOLEAN', 2),
(3, 'INTERPRETE_CRITERIOCOBRANZA', 'CALC', 'TIENECBU', 'BOOLEAN', 1),
(4, 'INTERPRETE_CRITERIOCOBRANZA', 'CALC', 'DEUDATOTAL', 'NUMERICO', 2),
(5, 'INTERPRETE_CRITERIOCOBRANZA', 'CONS', '0', 'NUMERICO', 2);

INSERT INTO condiciones_regla (id_regla, nro_cond, orden, op_logico, id_operando_izq, operador, id_operando_der) VALUES
('00100001', 1, 1, 'AND', 1, '=', 2),
('00100001', 2, 2, 'AND', 3, '=', 2),
('00100002', 1, 1, 'AND', 4, '>', 5),
('00100003', 1, 1, 'AND', 4, '>', 5);

INSERT INTO resultados_cobranza (id_resultado_cobranza, tipo, asignacion, id_tipo_analitica, id_analitica, delta_fecha) VALUES
('00100001', 'BANCO', 'DEUDATOTAL', 'BCO', '00100001', 5),
('00100002', 'SUELD', 'DEUDATOTAL', 'DEP', NULL, 0),
('00100003', 'SUELD', 'DEUDATOTAL', 'DEP', NULL, 0);
SELECT SETVAL(seq_id_resultados_cobranza, 3);

INSERT INTO reglas_resultados_cobranza (id_regla_cobranza, id_resultado_cobranza) VALUES
('00100001', '00100001'), ('00100002', '00100002'), ('00100003', '00100003');

-- ---------------------------------------------------------------- órdenes de dinero y recibos
-- 20 órdenes de dinero (socios 1 a 20, plan de 12 cuotas, sucursal 0001, letra S) con sus
-- asientos: 12 cuotas al debe de Deudores por Préstamos (cada cuota es un ítem que se aplica a
-- sí mismo), el capital al haber de Valores a Entregar y el interés al haber de Intereses Ganados.
-- Cuota = capital × 1,5 / 12. Luego un recibo por la cuota 1 de los socios pares.

INSERT INTO comprobantes (id_comprob, id_tipo_comprob, letra_comprob, nro_sucursal, nro_comprob, fecha_contable, fecha_emision, fecha_entrega, fecha_ultima_impresion, id_tipo_analitica, id_analitica, importe, observaciones, id_plan, impreso, anulado, baja, tipo_alta, id_comprob_origen, id_usuario, ts, ts_alta, periodo, equipo)
SELECT CONCAT('001', LPAD(seq, 9, '0')), 'ODI', 'S', '0001', seq,
       DATE_SUB(CURDATE(), INTERVAL 60 DAY), DATE_SUB(CURDATE(), INTERVAL 60 DAY), DATE_SUB(CURDATE(), INTERVAL 59 DAY), NULL,
       'SOC', CONCAT('001', LPAD(seq, 5, '0')), 100000.00 + seq * 5000, 'Préstamo personal 12 cuotas', '001001',
       1, 0, 0, 'O', CONCAT('001', LPAD(seq, 9, '0')), '001001', NULL, NULL,
       DATE_FORMAT(DATE_SUB(CURDATE(), INTERVAL 60 DAY), '%Y%m'), 'demo-1'
FROM seq_1_to_20;

INSERT INTO tasas_prestamo
SELECT id_comprob, 0.600000, importe, 12, 50.00, 0.0100 FROM comprobantes WHERE id_tipo_comprob = 'ODI';

INSERT INTO planes_socio (id_socio, id_plan, id_comprob, cuotas_total, cuotas_descontadas, fecha_inicio, fecha_fin, importe_inicial, suspendido, reemplazado)
SELECT id_analitica, '001001', id_comprob, 12, 0, fecha_contable, DATE_ADD(fecha_contable, INTERVAL 12 MONTH), importe, 0, 0
FROM comprobantes WHERE id_tipo_comprob = 'ODI';

INSERT INTO asientos (comprob_origen, nro_pase, comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, detalle_impresion, observaciones)
SELECT c.id_comprob, k.seq, c.id_comprob, k.seq, LAST_DAY(DATE_ADD(c.fecha_contable, INTERVAL k.seq MONTH)),
       '00100001', 'SOC', c.id_analitica, 'D', ROUND(c.importe * 1.5 / 12, 2), c.id_comprob, k.seq, 1, NULL,
       CONCAT('Cuota ', k.seq, ' de 12')
FROM comprobantes c JOIN seq_1_to_12 k WHERE c.id_tipo_comprob = 'ODI';

INSERT INTO asientos (comprob_origen, nro_pase, comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, detalle_impresion, observaciones)
SELECT c.id_comprob, 13, c.id_comprob, 1, c.fecha_contable, '00100005', 'SOC', c.id_analitica, 'H', c.importe,
       c.id_comprob, 1, 2, 'FP', 'Valores a entregar'
FROM comprobantes c WHERE c.id_tipo_comprob = 'ODI';

INSERT INTO asientos (comprob_origen, nro_pase, comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, detalle_impresion, observaciones)
SELECT c.id_comprob, 14, c.id_comprob, 1, c.fecha_contable, '00100007', '', '', 'H',
       ROUND(c.importe * 1.5 / 12, 2) * 12 - c.importe, c.id_comprob, 1, 3, NULL, 'Intereses'
FROM comprobantes c WHERE c.id_tipo_comprob = 'ODI';

INSERT INTO comprobantes (id_comprob, id_tipo_comprob, letra_comprob, nro_sucursal, nro_comprob, fecha_contable, fecha_emision, fecha_entrega, fecha_ultima_impresion, id_tipo_analitica, id_analitica, importe, observaciones, id_plan, impreso, anulado, baja, tipo_alta, id_comprob_origen, id_usuario, ts, ts_alta, periodo, equipo)
SELECT CONCAT('001', LPAD(20 + seq DIV 2, 9, '0')), 'REC', 'X', '0001', seq DIV 2,
       DATE_SUB(CURDATE(), INTERVAL 10 DAY), DATE_SUB(CURDATE(), INTERVAL 10 DAY), NULL, NULL,
       'SOC', CONCAT('001', LPAD(seq, 5, '0')), ROUND((100000.00 + seq * 5000) * 1.5 / 12, 2), 'Pago cuota 1', '',
       1, 0, 0, 'O', CONCAT('001', LPAD(20 + seq DIV 2, 9, '0')), '001002', NULL, NULL,
       DATE_FORMAT(DATE_SUB(CURDATE(), INTERVAL 10 DAY), '%Y%m'), 'demo-1'
FROM seq_2_to_20_step_2;

INSERT INTO asientos (comprob_origen, nro_pase, comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, detalle_impresion, observaciones)
SELECT r.id_comprob, 1, r.id_comprob, 1, r.fecha_contable, '00100001', 'SOC', r.id_analitica, 'H', r.importe,
       o.id_comprob, 1, 2, NULL, 'Pago cuota 1'
FROM comprobantes r JOIN comprobantes o ON (o.id_tipo_comprob = 'ODI' AND o.id_analitica = r.id_analitica)
WHERE r.id_tipo_comprob = 'REC';

INSERT INTO asientos (comprob_origen, nro_pase, comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, detalle_impresion, observaciones)
SELECT r.id_comprob, 2, r.id_comprob, 1, r.fecha_contable, '00100015', '', '', 'D', r.importe,
       r.id_comprob, 1, 1, 'FP', 'Cobro en efectivo'
FROM comprobantes r WHERE r.id_tipo_comprob = 'REC';

-- Entrega de los préstamos de los socios 1, 3 y 5 con cheques del Banco de la Nación todavía sin
-- número (esperan la emisión de cheques): una orden de pago que cancela los valores a entregar
-- y acredita la cuenta corriente bancaria por el cheque derivado.
INSERT INTO comprobantes (id_comprob, id_tipo_comprob, letra_comprob, nro_sucursal, nro_comprob, fecha_contable, fecha_emision, fecha_entrega, fecha_ultima_impresion, id_tipo_analitica, id_analitica, importe, observaciones, id_plan, impreso, anulado, baja, tipo_alta, id_comprob_origen, id_usuario, ts, ts_alta, periodo, equipo)
SELECT CONCAT('001', LPAD(30 + k.seq, 9, '0')), 'OPA', 'S', '0001', k.seq,
       DATE_SUB(CURDATE(), INTERVAL 2 DAY), DATE_SUB(CURDATE(), INTERVAL 2 DAY), NULL, NULL,
       'SOC', o.id_analitica, o.importe, 'Entrega de préstamo', NULL,
       0, 0, 0, 'O', CONCAT('001', LPAD(30 + k.seq, 9, '0')), '001001', NULL, NULL,
       DATE_FORMAT(DATE_SUB(CURDATE(), INTERVAL 2 DAY), '%Y%m'), 'demo-1'
FROM seq_1_to_3 k JOIN comprobantes o ON (o.id_comprob = CONCAT('001', LPAD(k.seq * 2 - 1, 9, '0')));

INSERT INTO comprobantes (id_comprob, id_tipo_comprob, letra_comprob, nro_sucursal, nro_comprob, fecha_contable, fecha_emision, fecha_entrega, fecha_ultima_impresion, id_tipo_analitica, id_analitica, importe, observaciones, id_plan, impreso, anulado, baja, tipo_alta, id_comprob_origen, id_usuario, ts, ts_alta, periodo, equipo)
SELECT CONCAT('001', LPAD(33 + k.seq, 9, '0')), 'CHQ', NULL, '0000', NULL,
       p.fecha_contable, p.fecha_contable, p.fecha_contable, NULL,
       'BCO', '00100003', p.importe, s.descripcion, NULL,
       0, 0, 0, 'D', p.id_comprob, '001001', NULL, NULL, p.periodo, 'demo-1'
FROM seq_1_to_3 k JOIN comprobantes p ON (p.id_comprob = CONCAT('001', LPAD(30 + k.seq, 9, '0')))
JOIN socios s ON (s.id_analitica = p.id_analitica);

INSERT INTO cheques_emitidos_analiticas (id_comprob, id_tipo_analitica, id_analitica)
SELECT c.id_comprob, 'SOC', p.id_analitica
FROM comprobantes c JOIN comprobantes p ON (p.id_comprob = c.id_comprob_origen)
WHERE c.id_tipo_comprob = 'CHQ';

INSERT INTO asientos (comprob_origen, nro_pase, comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, detalle_impresion, observaciones)
SELECT p.id_comprob, 1, p.id_comprob, 1, p.fecha_contable, '00100005', 'SOC', p.id_analitica, 'D', p.importe,
       o.id_comprob, 1, 3, NULL, 'Entrega de préstamo'
FROM comprobantes p JOIN comprobantes o ON (o.id_tipo_comprob = 'ODI' AND o.id_analitica = p.id_analitica)
WHERE p.id_tipo_comprob = 'OPA';

INSERT INTO asientos (comprob_origen, nro_pase, comprob_derivado, cuota, f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, importe, apl_comprob, apl_cuota, sec_aplicacion, detalle_impresion, observaciones)
SELECT c.id_comprob_origen, 2, c.id_comprob, 1, c.fecha_contable, '00100006', 'BCO', '00100003', 'H', c.importe,
       c.id_comprob, 1, 1, 'FP', 'Cheque a emitir'
FROM comprobantes c WHERE c.id_tipo_comprob = 'CHQ';

SELECT SETVAL(seq_id_comprobante, 36);
INSERT INTO numeros_comprobantes (id_tipo_comprob, letra, nro_sucursal, prox_nro) VALUES
('ODI', 'S', '0001', 21), ('REC', 'X', '0001', 11), ('OPA', 'S', '0001', 4);

-- Las dependencias de los archivos de exportación son las de esta demostración.
UPDATE definiciones SET variable = '00100003' WHERE id_definicion = 'DEP_GARRAHAN';
UPDATE definiciones SET variable = '00100001' WHERE id_definicion = 'DEP_LEGISLATURA';
