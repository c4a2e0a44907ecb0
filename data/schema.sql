-- Orbelia: esquema de la base de datos.
-- Se carga en una base vacía (el cargador elige la base): sentencias simples separadas por ';',
-- sin DELIMITER ni procedimientos. InnoDB, utf8mb4, modo estricto de MariaDB 10.11.
-- Convenciones: identificadores varchar (lugar "001" + número), importes decimal(12,2),
-- períodos char(6) "yyyymm", fechas DATE, marcas tinyint 1/0. Las columnas que la aplicación
-- puede omitir o escribir como NULL son anulables, para que las inserciones del sistema
-- (que nombran sólo sus columnas) sean válidas en modo estricto.
-- Es el esquema completo de la versión actual, para instalaciones nuevas; una base existente
-- pasa de una versión a la siguiente con los scripts de data/actualizaciones/. Todo cambio va
-- en los dos lugares, y la última sentencia registra las versiones que este archivo incluye.

SET NAMES utf8mb4;
SET FOREIGN_KEY_CHECKS = 0;

-- ---------------------------------------------------------------- versión del esquema

-- Una fila por versión alcanzada: la del script que la trajo (o que esta instalación ya incluía).
CREATE TABLE versiones (
  version int NOT NULL,
  script varchar(100) NOT NULL,
  aplicada datetime NOT NULL DEFAULT current_timestamp(),
  PRIMARY KEY (version)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- seguridad y configuración

CREATE TABLE usuarios (
  coduser varchar(12) NOT NULL,
  nombre varchar(50) DEFAULT NULL,
  nombrecorto varchar(20) NOT NULL,
  nivel int DEFAULT 0,
  plus_porcentaje decimal(8,4) DEFAULT 0.0000,
  pass varchar(255) DEFAULT NULL,
  PRIMARY KEY (coduser),
  UNIQUE KEY ux_usuarios_nombrecorto (nombrecorto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE perfiles (
  id_perfil varchar(12) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  PRIMARY KEY (id_perfil)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE forms (
  id int NOT NULL,
  nombre varchar(60) DEFAULT NULL,
  descripcion varchar(100) DEFAULT NULL,
  categoria varchar(20) DEFAULT NULL,
  tiene_cobro_pago tinyint NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_forms_nombre (nombre),
  KEY ix_forms_categoria (categoria)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE perfiles_forms (
  id_perfil varchar(12) NOT NULL,
  id_form int NOT NULL,
  PRIMARY KEY (id_perfil, id_form),
  KEY ix_perfiles_forms_form (id_form)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE usuarios_perfiles (
  id_usuario varchar(12) NOT NULL,
  id_perfil varchar(12) NOT NULL,
  PRIMARY KEY (id_usuario, id_perfil),
  KEY ix_usuarios_perfiles_perfil (id_perfil)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE dependen_usuarios (
  iddependen varchar(12) NOT NULL,
  idusuario varchar(12) NOT NULL,
  PRIMARY KEY (iddependen, idusuario),
  KEY ix_dependen_usuarios_usuario (idusuario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE latidos (
  equipo varchar(100) NOT NULL,
  ts datetime DEFAULT NULL,
  PRIMARY KEY (equipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE configuracion (
  idlugar char(3) NOT NULL,
  ultimouser varchar(20) DEFAULT NULL,
  PRIMARY KEY (idlugar)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- El código de lugar del servidor de cada oficina de un cluster, por su nombre de nodo
-- (wsrep_node_name).
CREATE TABLE lugares_nodo (
  nodo varchar(64) NOT NULL,
  idlugar char(3) NOT NULL,
  PRIMARY KEY (nodo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE definiciones (
  id_definicion varchar(40) NOT NULL,
  descripcion varchar(100) DEFAULT NULL,
  variable varchar(50) DEFAULT NULL,
  tipo int NOT NULL DEFAULT 17,
  PRIMARY KEY (id_definicion),
  KEY ix_definiciones_tipo (tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- secuencias de identificadores
-- No transaccionales: tomar un número no bloquea a los demás puestos (un número puede saltearse
-- después de una transacción deshecha; los números de comprobante no, tienen su contador).

CREATE SEQUENCE seq_id_comprobante START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_cuenta_contable START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_pais START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_provincia START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_localidad START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_tipo_documento START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_conceptos_descuento START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_socios START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_motivos_alta START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_tipo_socio START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_formularios START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_tipo_empleado START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_bancos START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_dependen START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_proveedores START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_planes START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_usuarios START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_perfiles START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_formas_cobropago START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_chequeras START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_resultados_cobranza START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_reglas START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_juegos_reglas START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;
CREATE SEQUENCE seq_id_estados_socios START WITH 1 MINVALUE 1 INCREMENT BY 0 NOCYCLE ENGINE=InnoDB;


-- ---------------------------------------------------------------- comprobantes y asientos

CREATE TABLE comprobantes (
  id_comprob varchar(12) NOT NULL,
  id_tipo_comprob varchar(6) NOT NULL,
  letra_comprob varchar(2) DEFAULT NULL,
  nro_sucursal varchar(6) DEFAULT NULL,
  nro_comprob int DEFAULT NULL,
  fecha_contable date DEFAULT NULL,
  fecha_emision date DEFAULT NULL,
  fecha_entrega date DEFAULT NULL,
  fecha_ultima_impresion date DEFAULT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  id_analitica varchar(12) DEFAULT NULL,
  importe decimal(12,2) DEFAULT NULL,
  observaciones varchar(255) DEFAULT NULL,
  id_plan varchar(12) DEFAULT NULL,
  impreso int NOT NULL DEFAULT 0,
  anulado tinyint NOT NULL DEFAULT 0,
  baja tinyint NOT NULL DEFAULT 0,
  tipo_alta varchar(2) DEFAULT NULL,
  id_comprob_origen varchar(12) DEFAULT NULL,
  id_usuario varchar(12) DEFAULT NULL,
  ts datetime DEFAULT NULL,
  ts_alta datetime DEFAULT NULL,
  periodo char(6) DEFAULT NULL,
  equipo varchar(100) DEFAULT NULL,
  PRIMARY KEY (id_comprob),
  KEY ix_comprobantes_numero (id_tipo_comprob, letra_comprob, nro_sucursal, nro_comprob),
  KEY ix_comprobantes_analitica (id_tipo_analitica, id_analitica),
  KEY ix_comprobantes_origen (id_comprob_origen),
  KEY ix_comprobantes_tipo_periodo (id_tipo_comprob, periodo),
  KEY ix_comprobantes_fecha_contable (fecha_contable)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sellos de tiempo de auditoría: la aplicación escribe NULL en ts y ts_alta; el servidor los llena.
CREATE TRIGGER tr_comprobantes_alta BEFORE INSERT ON comprobantes FOR EACH ROW
  SET NEW.ts_alta = IFNULL(NEW.ts_alta, NOW()), NEW.ts = IFNULL(NEW.ts, NOW());
CREATE TRIGGER tr_comprobantes_modif BEFORE UPDATE ON comprobantes FOR EACH ROW
  SET NEW.ts = NOW();

-- Archivo de comprobantes dados de baja: las columnas de comprobantes en el mismo orden y luego
-- id_usuario_baja, ts_baja ("insert into bajas_comprobantes select c.*, usuario, NULL ...").
CREATE TABLE bajas_comprobantes (
  id_comprob varchar(12) NOT NULL,
  id_tipo_comprob varchar(6) NOT NULL,
  letra_comprob varchar(2) DEFAULT NULL,
  nro_sucursal varchar(6) DEFAULT NULL,
  nro_comprob int DEFAULT NULL,
  fecha_contable date DEFAULT NULL,
  fecha_emision date DEFAULT NULL,
  fecha_entrega date DEFAULT NULL,
  fecha_ultima_impresion date DEFAULT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  id_analitica varchar(12) DEFAULT NULL,
  importe decimal(12,2) DEFAULT NULL,
  observaciones varchar(255) DEFAULT NULL,
  id_plan varchar(12) DEFAULT NULL,
  impreso int NOT NULL DEFAULT 0,
  anulado tinyint NOT NULL DEFAULT 0,
  baja tinyint NOT NULL DEFAULT 0,
  tipo_alta varchar(2) DEFAULT NULL,
  id_comprob_origen varchar(12) DEFAULT NULL,
  id_usuario varchar(12) DEFAULT NULL,
  ts datetime DEFAULT NULL,
  ts_alta datetime DEFAULT NULL,
  periodo char(6) DEFAULT NULL,
  equipo varchar(100) DEFAULT NULL,
  id_usuario_baja varchar(12) DEFAULT NULL,
  ts_baja datetime DEFAULT NULL,
  fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (fila),
  KEY ix_bajas_comprobantes_id (id_comprob),
  KEY ix_bajas_comprobantes_origen (id_comprob_origen)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TRIGGER tr_bajas_comprobantes_alta BEFORE INSERT ON bajas_comprobantes FOR EACH ROW
  SET NEW.ts_baja = IFNULL(NEW.ts_baja, NOW());

CREATE TABLE asientos (
  comprob_origen varchar(12) NOT NULL,
  nro_pase int NOT NULL,
  comprob_derivado varchar(12) DEFAULT NULL,
  cuota int DEFAULT NULL,
  f_aplicacion date DEFAULT NULL,
  id_cuenta_contable varchar(12) DEFAULT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  id_analitica varchar(12) DEFAULT NULL,
  debe_haber char(1) NOT NULL,
  importe decimal(12,2) NOT NULL DEFAULT 0.00,
  apl_comprob varchar(12) DEFAULT NULL,
  apl_cuota int DEFAULT NULL,
  sec_aplicacion int DEFAULT NULL,
  detalle_impresion varchar(10) DEFAULT NULL,
  observaciones varchar(255) DEFAULT NULL,
  depurado tinyint NOT NULL DEFAULT 0,
  id_depuracion int DEFAULT NULL,
  fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (fila),
  KEY ix_asientos_origen (comprob_origen, nro_pase),
  KEY ix_asientos_item (apl_comprob, apl_cuota, sec_aplicacion),
  KEY ix_asientos_derivado (comprob_derivado, cuota),
  KEY ix_asientos_analitica_cuenta (id_tipo_analitica, id_analitica, id_cuenta_contable, f_aplicacion),
  KEY ix_asientos_cuenta_analitica (id_cuenta_contable, id_analitica),
  KEY TIPO_ANALITICA_DEPURADO (id_tipo_analitica, depurado),
  KEY CUENTA_TIPO_ANALITICA_DEPURADO (id_cuenta_contable, id_tipo_analitica, depurado),
  KEY ix_asientos_depuracion (id_depuracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE numeros_comprobantes (
  id_tipo_comprob varchar(6) NOT NULL,
  letra varchar(2) NOT NULL,
  nro_sucursal varchar(6) NOT NULL,
  prox_nro int NOT NULL DEFAULT 1,
  PRIMARY KEY (id_tipo_comprob, letra, nro_sucursal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tipo_comprob (
  id_tipo_comprob varchar(6) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  abreviatura varchar(6) DEFAULT NULL,
  propio tinyint NOT NULL DEFAULT 0,
  es_cheque tinyint NOT NULL DEFAULT 0,
  es_forma_cobropago tinyint NOT NULL DEFAULT 0,
  imprimible tinyint NOT NULL DEFAULT 0,
  tipo_baja varchar(2) DEFAULT NULL,
  PRIMARY KEY (id_tipo_comprob)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tipo_comprob_detalle (
  id_tipo_comprob varchar(6) NOT NULL,
  PRIMARY KEY (id_tipo_comprob)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tipo_comprob_estado_cuenta (
  id_tipo_comprob varchar(6) NOT NULL,
  acumular tinyint NOT NULL DEFAULT 0,
  ignorar_descripcion varchar(255) DEFAULT NULL,
  no_mostrar_aplicado tinyint NOT NULL DEFAULT 0,
  mostrar_importe_comprob tinyint NOT NULL DEFAULT 0,
  leyenda_saldo_debe varchar(100) DEFAULT NULL,
  leyenda_saldo_haber varchar(100) DEFAULT NULL,
  PRIMARY KEY (id_tipo_comprob)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tipo_analitica (
  id_tipo_analitica varchar(6) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  nombre_tabla varchar(64) DEFAULT NULL,
  PRIMARY KEY (id_tipo_analitica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cuentas_contables (
  id_cuenta_contable varchar(12) NOT NULL,
  codigo_contable varchar(30) DEFAULT NULL,
  descripcion varchar(100) DEFAULT NULL,
  id_tipo_analitica_default varchar(6) DEFAULT NULL,
  tipo_depuracion varchar(6) DEFAULT NULL,
  PRIMARY KEY (id_cuenta_contable),
  KEY ix_cuentas_contables_depuracion (tipo_depuracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE depuraciones (
  id_depuracion int NOT NULL AUTO_INCREMENT,
  id_comprobante varchar(12) DEFAULT NULL,
  fh_realizacion datetime DEFAULT NULL,
  fh_baja datetime DEFAULT NULL,
  tipo_analitica varchar(6) DEFAULT NULL,
  desde_analitica varchar(12) DEFAULT NULL,
  hasta_analitica varchar(12) DEFAULT NULL,
  desde_cta_contable varchar(12) DEFAULT NULL,
  hasta_cta_contable varchar(12) DEFAULT NULL,
  hasta_fecha date DEFAULT NULL,
  PRIMARY KEY (id_depuracion),
  KEY ix_depuraciones_comprobante (id_comprobante)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- contabilidad

CREATE TABLE estados_ejercicio (
  id_estado_ejercicio varchar(6) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  cierre tinyint NOT NULL DEFAULT 0,
  PRIMARY KEY (id_estado_ejercicio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE ejercicios (
  ejercicio varchar(20) NOT NULL,
  periodo_desde char(6) NOT NULL,
  periodo_hasta char(6) NOT NULL,
  estado varchar(6) DEFAULT NULL,
  PRIMARY KEY (ejercicio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE periodos (
  periodo char(6) NOT NULL,
  estado char(1) NOT NULL DEFAULT 'A',
  ejercicio varchar(20) DEFAULT NULL,
  PRIMARY KEY (periodo),
  KEY ix_periodos_ejercicio (ejercicio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- socios

CREATE TABLE socios (
  id_analitica varchar(8) NOT NULL,
  apellido varchar(50) DEFAULT NULL,
  nombre varchar(50) DEFAULT NULL,
  descripcion varchar(100) DEFAULT NULL,
  id_tipo_documento varchar(8) DEFAULT NULL,
  nro_documento varchar(15) DEFAULT NULL,
  fecha_nacimiento date DEFAULT NULL,
  sexo char(1) DEFAULT NULL,
  domicilio varchar(100) DEFAULT NULL,
  id_localidad varchar(8) DEFAULT NULL,
  codigo_postal varchar(10) DEFAULT NULL,
  telefono_p varchar(50) DEFAULT NULL,
  iddependencia varchar(8) DEFAULT NULL,
  legajo varchar(20) DEFAULT NULL,
  telefono_l varchar(80) DEFAULT NULL,
  id_tipo_empleado varchar(8) DEFAULT NULL,
  cuil varchar(13) DEFAULT NULL,
  sueldobruto decimal(12,2) DEFAULT NULL,
  dia_cobro int DEFAULT NULL,
  tipo_cuenta_banco int DEFAULT 0,
  cbu1 varchar(8) DEFAULT NULL,
  cbu2 varchar(14) DEFAULT NULL,
  cobra_adelanto tinyint DEFAULT 0,
  nivel int DEFAULT 0,
  nivel_anterior int DEFAULT NULL,
  aprobado decimal(12,2) DEFAULT NULL,
  debito_autorizado tinyint DEFAULT 0,
  a_orden_de varchar(100) DEFAULT NULL,
  lugar_trabajo varchar(100) DEFAULT NULL,
  id_tipo_socio varchar(8) DEFAULT NULL,
  referencia varchar(100) DEFAULT NULL,
  fecha_ingreso date DEFAULT NULL,
  fecha_baja date DEFAULT NULL,
  id_motivo_alta varchar(8) DEFAULT NULL,
  id_tipo_analitica_garante varchar(6) DEFAULT NULL,
  id_analitica_garante varchar(12) DEFAULT NULL,
  id_estado varchar(8) DEFAULT NULL,
  nivel_antes_cierre int DEFAULT NULL,
  codigo_cobranza varchar(3) DEFAULT NULL,
  verificar_datos tinyint DEFAULT 0,
  observaciones text DEFAULT NULL,
  fecha_certificacion date DEFAULT NULL,
  celular varchar(50) DEFAULT NULL,
  email varchar(100) DEFAULT NULL,
  -- The file number read backwards: "file numbers ending with" becomes an index range.
  legajo_invertido varchar(20) AS (REVERSE(legajo)) VIRTUAL,
  PRIMARY KEY (id_analitica),
  KEY ix_socios_nombre (apellido, nombre),
  KEY ix_socios_descripcion (descripcion),
  KEY ix_socios_legajo (legajo),
  KEY ix_socios_dependencia (iddependencia, legajo),
  KEY ix_socios_cuil (cuil),
  KEY ix_socios_documento (nro_documento),
  KEY ix_socios_legajo_invertido (legajo_invertido)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Copia de auditoría: las columnas de socios en el mismo orden, luego operacion, id_usuario, ts, id.
CREATE TABLE abm_socios (
  id_analitica varchar(8) NOT NULL,
  apellido varchar(50) DEFAULT NULL,
  nombre varchar(50) DEFAULT NULL,
  descripcion varchar(100) DEFAULT NULL,
  id_tipo_documento varchar(8) DEFAULT NULL,
  nro_documento varchar(15) DEFAULT NULL,
  fecha_nacimiento date DEFAULT NULL,
  sexo char(1) DEFAULT NULL,
  domicilio varchar(100) DEFAULT NULL,
  id_localidad varchar(8) DEFAULT NULL,
  codigo_postal varchar(10) DEFAULT NULL,
  telefono_p varchar(50) DEFAULT NULL,
  iddependencia varchar(8) DEFAULT NULL,
  legajo varchar(20) DEFAULT NULL,
  telefono_l varchar(80) DEFAULT NULL,
  id_tipo_empleado varchar(8) DEFAULT NULL,
  cuil varchar(13) DEFAULT NULL,
  sueldobruto decimal(12,2) DEFAULT NULL,
  dia_cobro int DEFAULT NULL,
  tipo_cuenta_banco int DEFAULT 0,
  cbu1 varchar(8) DEFAULT NULL,
  cbu2 varchar(14) DEFAULT NULL,
  cobra_adelanto tinyint DEFAULT 0,
  nivel int DEFAULT 0,
  nivel_anterior int DEFAULT NULL,
  aprobado decimal(12,2) DEFAULT NULL,
  debito_autorizado tinyint DEFAULT 0,
  a_orden_de varchar(100) DEFAULT NULL,
  lugar_trabajo varchar(100) DEFAULT NULL,
  id_tipo_socio varchar(8) DEFAULT NULL,
  referencia varchar(100) DEFAULT NULL,
  fecha_ingreso date DEFAULT NULL,
  fecha_baja date DEFAULT NULL,
  id_motivo_alta varchar(8) DEFAULT NULL,
  id_tipo_analitica_garante varchar(6) DEFAULT NULL,
  id_analitica_garante varchar(12) DEFAULT NULL,
  id_estado varchar(8) DEFAULT NULL,
  nivel_antes_cierre int DEFAULT NULL,
  codigo_cobranza varchar(3) DEFAULT NULL,
  verificar_datos tinyint DEFAULT 0,
  observaciones text DEFAULT NULL,
  fecha_certificacion date DEFAULT NULL,
  celular varchar(50) DEFAULT NULL,
  email varchar(100) DEFAULT NULL,
  legajo_invertido varchar(20) DEFAULT NULL,
  operacion char(1) DEFAULT NULL,
  id_usuario varchar(12) DEFAULT NULL,
  ts datetime DEFAULT NULL,
  id int NOT NULL AUTO_INCREMENT,
  PRIMARY KEY (id),
  KEY ix_abm_socios_socio (id_analitica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TRIGGER tr_abm_socios_alta BEFORE INSERT ON abm_socios FOR EACH ROW
  SET NEW.ts = IFNULL(NEW.ts, NOW());

CREATE TABLE cambios_sueldos (
  periodo char(6) NOT NULL,
  id_socio varchar(8) NOT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  id_analitica varchar(12) DEFAULT NULL,
  sueldo_anterior decimal(12,2) DEFAULT NULL,
  nuevo_sueldo decimal(12,2) DEFAULT NULL,
  fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (fila),
  KEY ix_cambios_sueldos (periodo, id_tipo_analitica, id_analitica),
  KEY ix_cambios_sueldos_socio (id_socio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE conceptos_descuento (
  id_descuento varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  PRIMARY KEY (id_descuento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE descuentos_socio (
  id_socio varchar(8) NOT NULL,
  id_descuento varchar(8) NOT NULL,
  importe decimal(12,2) DEFAULT NULL,
  PRIMARY KEY (id_socio, id_descuento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE formularios (
  id_formulario varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  PRIMARY KEY (id_formulario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE formularios_socios (
  id_formulario varchar(8) NOT NULL,
  id_socio varchar(8) NOT NULL,
  PRIMARY KEY (id_socio, id_formulario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE estados_socios (
  id_estado varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  PRIMARY KEY (id_estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE motivos_alta (
  id_motivo_alta varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  PRIMARY KEY (id_motivo_alta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tipo_socio (
  id_tipo_socio varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  PRIMARY KEY (id_tipo_socio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tipo_empleado (
  id_tipo_empleado varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  PRIMARY KEY (id_tipo_empleado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tipo_documento (
  id_tipo_documento varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  abreviatura varchar(10) DEFAULT NULL,
  codigo_banco_galicia varchar(4) DEFAULT NULL,
  codigo_gobierno_ciudad varchar(4) DEFAULT NULL,
  PRIMARY KEY (id_tipo_documento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE paises (
  id_pais varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  PRIMARY KEY (id_pais)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE provincias (
  id_provincia varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  id_pais varchar(8) DEFAULT NULL,
  PRIMARY KEY (id_provincia),
  KEY ix_provincias_pais (id_pais)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE localidades (
  id_localidad varchar(8) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  id_provincia varchar(8) DEFAULT NULL,
  PRIMARY KEY (id_localidad),
  KEY ix_localidades_provincia (id_provincia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- dependencias, bancos, proveedores

CREATE TABLE dependen (
  id_analitica varchar(8) NOT NULL,
  nro_dependencia varchar(6) DEFAULT NULL,
  descripcion varchar(100) DEFAULT NULL,
  domicilio varchar(100) DEFAULT NULL,
  cobro_por_recibo tinyint DEFAULT 0,
  cobro_por_banco tinyint DEFAULT 0,
  f_tent_corte varchar(6) DEFAULT NULL,
  f_tent_envio varchar(6) DEFAULT NULL,
  f_tent_cierre_cob varchar(6) DEFAULT NULL,
  f_deposito_sueldo date DEFAULT NULL,
  habilitada tinyint NOT NULL DEFAULT 1,
  periodo_deshabilitada char(6) DEFAULT NULL,
  gastos_fijos decimal(12,2) DEFAULT NULL,
  gastos_porcent decimal(8,4) DEFAULT NULL,
  path_envio varchar(255) DEFAULT NULL,
  nom_arch_envio varchar(100) DEFAULT NULL,
  path_recepcion varchar(255) DEFAULT NULL,
  nom_arch_recepcion varchar(100) DEFAULT NULL,
  porcent_descuento decimal(8,4) DEFAULT NULL,
  lim_inf_descuento decimal(12,2) DEFAULT NULL,
  lim_sup_descuento decimal(12,2) DEFAULT NULL,
  vgac decimal(8,4) DEFAULT NULL,
  porcent_aprob decimal(8,4) DEFAULT NULL,
  importe_minimo decimal(12,2) DEFAULT NULL,
  a_orden_de varchar(100) DEFAULT NULL,
  procesador_cobranza varchar(60) DEFAULT NULL,
  codigo_prestaciones varchar(20) DEFAULT NULL,
  nivel_inicial_socios int DEFAULT NULL,
  minimo_anulacion_nivel decimal(12,2) DEFAULT NULL,
  utiliza_certificaciones tinyint DEFAULT 0,
  PRIMARY KEY (id_analitica),
  KEY ix_dependen_descripcion (descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE dependen_lugar (
  idlugarinstal char(3) NOT NULL,
  iddependen varchar(8) NOT NULL,
  PRIMARY KEY (idlugarinstal, iddependen)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE bancos (
  id_analitica varchar(8) NOT NULL,
  descripcion varchar(100) DEFAULT NULL,
  gestiona_cobranza tinyint DEFAULT 0,
  procesador_cobranza varchar(60) DEFAULT NULL,
  path_envio varchar(255) DEFAULT NULL,
  nom_arch_envio varchar(100) DEFAULT NULL,
  path_recepcion varchar(255) DEFAULT NULL,
  nom_arch_recepcion varchar(100) DEFAULT NULL,
  permite_emitir_cheques tinyint DEFAULT 0,
  a_orden_de varchar(100) DEFAULT NULL,
  domicilio varchar(100) DEFAULT NULL,
  PRIMARY KEY (id_analitica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE proveedores (
  id_analitica varchar(8) NOT NULL,
  descripcion varchar(100) DEFAULT NULL,
  path_envio varchar(255) DEFAULT NULL,
  nom_arch_envio varchar(100) DEFAULT NULL,
  path_recepcion varchar(255) DEFAULT NULL,
  nom_arch_recepcion varchar(100) DEFAULT NULL,
  a_orden_de varchar(100) DEFAULT NULL,
  rubro varchar(50) DEFAULT NULL,
  domicilio varchar(100) DEFAULT NULL,
  id_localidad varchar(8) DEFAULT NULL,
  telefono varchar(30) DEFAULT NULL,
  codigo_postal varchar(10) DEFAULT NULL,
  PRIMARY KEY (id_analitica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cortes_dependencias (
  id_dependen varchar(8) NOT NULL,
  periodo char(6) NOT NULL,
  envio_info date DEFAULT NULL,
  comprob_envio varchar(12) DEFAULT NULL,
  cierre_cob date DEFAULT NULL,
  comprob_cierre varchar(12) DEFAULT NULL,
  PRIMARY KEY (id_dependen, periodo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Columnas en este orden: la copia entre canales hace "insert into codigos_retorno select * ...".
CREATE TABLE codigos_retorno (
  id_tipo_analitica varchar(6) NOT NULL,
  id_analitica varchar(12) NOT NULL,
  codigo varchar(10) NOT NULL,
  descripcion varchar(100) DEFAULT NULL,
  tipo varchar(10) DEFAULT NULL,
  PRIMARY KEY (id_tipo_analitica, id_analitica, codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- planes, préstamos, prestaciones

CREATE TABLE planes (
  idplan varchar(12) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  nivel int DEFAULT NULL,
  nivel_usuario int DEFAULT NULL,
  cuotas int DEFAULT NULL,
  tnav decimal(10,6) DEFAULT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  id_analitica varchar(12) DEFAULT NULL,
  id_cuenta_contable varchar(12) DEFAULT NULL,
  obtencion_descuento char(1) DEFAULT NULL,
  permite_mas_de_uno tinyint DEFAULT 0,
  suspendido tinyint DEFAULT 0,
  especial tinyint DEFAULT 0,
  proveed_en_cuotas tinyint DEFAULT NULL,
  tipo char(1) DEFAULT NULL,
  induccion decimal(4,2) DEFAULT NULL,
  codigo_prestacion varchar(20) DEFAULT NULL,
  factor_sueldo decimal(10,4) DEFAULT NULL,
  valor_alta decimal(12,2) DEFAULT NULL,
  valor_baja decimal(12,2) DEFAULT NULL,
  ignorar_gastos_intereses tinyint DEFAULT 0,
  fecha_fin date DEFAULT NULL,
  PRIMARY KEY (idplan),
  KEY ix_planes_tipo (tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE planes_socio (
  id_socio varchar(8) NOT NULL,
  id_plan varchar(12) NOT NULL,
  id_comprob varchar(12) DEFAULT NULL,
  cuotas_total int DEFAULT NULL,
  cuotas_descontadas int DEFAULT 0,
  fecha_inicio date DEFAULT NULL,
  fecha_fin date DEFAULT NULL,
  importe_inicial decimal(12,2) DEFAULT NULL,
  suspendido tinyint DEFAULT 0,
  reemplazado tinyint DEFAULT 0,
  id_comprob_ant varchar(12) DEFAULT NULL,
  fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (fila),
  KEY ix_planes_socio_socio (id_socio, id_plan),
  KEY ix_planes_socio_plan (id_plan),
  KEY ix_planes_socio_comprob (id_comprob)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE planes_periodo (
  id_plan varchar(12) NOT NULL,
  id_socio varchar(8) DEFAULT NULL,
  periodo char(6) NOT NULL,
  id_comprob varchar(12) DEFAULT NULL,
  importe decimal(12,2) DEFAULT NULL,
  fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (fila),
  KEY ix_planes_periodo (id_plan, periodo, id_socio),
  KEY ix_planes_periodo_socio (id_socio, periodo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE novedades_prestaciones (
  id_socio varchar(8) NOT NULL,
  id_plan varchar(12) NOT NULL,
  operacion char(1) DEFAULT NULL,
  id_comprob varchar(12) DEFAULT NULL,
  importe_inicial decimal(12,2) DEFAULT NULL,
  fecha_inicio date DEFAULT NULL,
  id_comprob_envio varchar(12) DEFAULT NULL,
  fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (fila),
  KEY ix_novedades_socio (id_socio, id_plan),
  KEY ix_novedades_envio (id_comprob_envio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Se escribe por posición: (id_comprob, tnav, prestamo, cuotas, gastos_fijos, gastos_porcent).
CREATE TABLE tasas_prestamo (
  id_comprob varchar(12) NOT NULL,
  tnav decimal(10,6) DEFAULT NULL,
  prestamo decimal(12,2) DEFAULT NULL,
  cuotas int DEFAULT NULL,
  gastos_fijos decimal(12,2) DEFAULT NULL,
  gastos_porcent decimal(8,4) DEFAULT NULL,
  PRIMARY KEY (id_comprob)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE importes_ad_hoc (
  id_socio varchar(8) NOT NULL,
  importe1 decimal(12,2) DEFAULT NULL,
  importe2 decimal(12,2) DEFAULT NULL,
  importe3 decimal(12,2) DEFAULT NULL,
  PRIMARY KEY (id_socio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- cobranzas y reglas

CREATE TABLE ordenes_cobranza_generadas (
  id_comprob varchar(12) NOT NULL,
  periodo char(6) NOT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  id_analitica varchar(12) DEFAULT NULL,
  id_dependencia varchar(8) DEFAULT NULL,
  anulada tinyint NOT NULL DEFAULT 0,
  fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (fila),
  KEY ix_ordenes_generadas_comprob (id_comprob),
  KEY ix_ordenes_generadas_canal (periodo, id_tipo_analitica, id_analitica, id_dependencia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE altas_debitos (
  id_tipo_analitica varchar(6) NOT NULL,
  id_analitica varchar(12) NOT NULL,
  id_socio varchar(8) NOT NULL,
  id_comprob varchar(12) DEFAULT NULL,
  valida tinyint NOT NULL DEFAULT 1,
  extra varchar(50) DEFAULT NULL,
  fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (fila),
  KEY ix_altas_debitos_socio (id_tipo_analitica, id_socio, id_analitica),
  KEY ix_altas_debitos_comprob (id_comprob)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Se escribe por posición: período, socio, total cobrado, menor rechazo, total revertido.
CREATE TABLE importes_cobranzas (
  periodo char(6) NOT NULL,
  id_socio varchar(8) NOT NULL,
  total_cobrado decimal(12,2) NOT NULL DEFAULT 0.00,
  minimo_rechazado decimal(12,2) NOT NULL DEFAULT 0.00,
  total_revertido decimal(12,2) NOT NULL DEFAULT 0.00,
  fila bigint unsigned NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (fila),
  KEY ix_importes_cobranzas (periodo, id_socio),
  KEY ix_importes_cobranzas_socio (id_socio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE resultados_cobranza (
  id_resultado_cobranza varchar(12) NOT NULL,
  tipo varchar(10) DEFAULT NULL,
  asignacion varchar(255) DEFAULT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  id_analitica varchar(12) DEFAULT NULL,
  delta_fecha int DEFAULT 0,
  PRIMARY KEY (id_resultado_cobranza)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE reglas_resultados_cobranza (
  id_regla_cobranza varchar(12) NOT NULL,
  id_resultado_cobranza varchar(12) NOT NULL,
  PRIMARY KEY (id_regla_cobranza, id_resultado_cobranza),
  KEY ix_reglas_resultados_resultado (id_resultado_cobranza)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE juegos_reglas (
  id_juego_reglas varchar(12) NOT NULL,
  interprete varchar(50) DEFAULT NULL,
  descripcion varchar(100) DEFAULT NULL,
  activo tinyint NOT NULL DEFAULT 0,
  PRIMARY KEY (id_juego_reglas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE reglas (
  id_regla varchar(12) NOT NULL,
  id_juego_reglas varchar(12) DEFAULT NULL,
  interprete varchar(50) DEFAULT NULL,
  orden int DEFAULT NULL,
  PRIMARY KEY (id_regla),
  KEY ix_reglas_juego (interprete, id_juego_reglas, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE condiciones_regla (
  id_regla varchar(12) NOT NULL,
  nro_cond int NOT NULL,
  orden int DEFAULT NULL,
  op_logico varchar(5) DEFAULT NULL,
  id_operando_izq int DEFAULT NULL,
  operador varchar(4) DEFAULT NULL,
  id_operando_der int DEFAULT NULL,
  PRIMARY KEY (id_regla, nro_cond)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE operandos_reglas (
  id_operando int NOT NULL,
  interprete varchar(50) DEFAULT NULL,
  tipo varchar(10) DEFAULT NULL,
  operando varchar(255) DEFAULT NULL,
  tipo_valor varchar(10) DEFAULT NULL,
  referencias int NOT NULL DEFAULT 0,
  PRIMARY KEY (id_operando)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE valores_criterios (
  id_valor_criterio_cobranza int NOT NULL,
  interprete varchar(50) DEFAULT NULL,
  nombre varchar(30) DEFAULT NULL,
  descripcion varchar(100) DEFAULT NULL,
  tipo varchar(10) DEFAULT NULL,
  obtencion_valor text DEFAULT NULL,
  tipo_valor varchar(10) DEFAULT NULL,
  PRIMARY KEY (id_valor_criterio_cobranza),
  KEY ix_valores_criterios_interprete (interprete)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- tesorería

CREATE TABLE chequeras (
  id_chequera varchar(12) NOT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  id_analitica varchar(12) DEFAULT NULL,
  id_tipo_comprob varchar(6) DEFAULT NULL,
  nro_chequera varchar(20) DEFAULT NULL,
  tipo varchar(12) DEFAULT NULL,
  letra_serie varchar(2) DEFAULT NULL,
  nro_desde int DEFAULT NULL,
  nro_hasta int DEFAULT NULL,
  activa tinyint NOT NULL DEFAULT 1,
  prox_nro int DEFAULT NULL,
  prox_sec int DEFAULT 1,
  cheques_a_mano tinyint NOT NULL DEFAULT 0,
  PRIMARY KEY (id_chequera),
  KEY ix_chequeras_analitica (id_tipo_analitica, id_analitica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE formato_cheque (
  id_formato varchar(12) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  cadena text DEFAULT NULL,
  PRIMARY KEY (id_formato)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE secuencia_chequera (
  id_chequera varchar(12) NOT NULL,
  secuencia int NOT NULL,
  id_formato varchar(12) DEFAULT NULL,
  PRIMARY KEY (id_chequera, secuencia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cheques_emitidos_analiticas (
  id_comprob varchar(12) NOT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  id_analitica varchar(12) DEFAULT NULL,
  PRIMARY KEY (id_comprob),
  KEY ix_cheques_emitidos_analitica (id_tipo_analitica, id_analitica)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE forma_cobropago (
  id_forma_cobropago varchar(12) NOT NULL,
  descripcion varchar(50) DEFAULT NULL,
  id_cuenta_contable varchar(12) DEFAULT NULL,
  id_tipo_analitica varchar(6) DEFAULT NULL,
  pide_analitica char(1) DEFAULT 'N',
  comp_derivado varchar(6) DEFAULT NULL,
  nro_derivado_nulo tinyint DEFAULT NULL,
  definida tinyint NOT NULL DEFAULT 1,
  a_orden tinyint NOT NULL DEFAULT 0,
  PRIMARY KEY (id_forma_cobropago)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE formas_forms (
  id_formulario int NOT NULL,
  id_forma varchar(12) NOT NULL,
  signo_importe char(1) DEFAULT 'I',
  tope_importe decimal(12,2) NOT NULL DEFAULT 0.00,
  control_fecha varchar(6) DEFAULT NULL,
  leyenda varchar(50) DEFAULT NULL,
  PRIMARY KEY (id_formulario, id_forma)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

SET FOREIGN_KEY_CHECKS = 1;

-- Las versiones que este esquema incluye, como si se hubieran aplicado sus scripts; la versión 1
-- (data/actualizaciones/0001-base.sql) es anterior a esta tabla y no tiene fila.
INSERT INTO versiones (version, script) VALUES
  (2, '0002-versiones.sql'),
  (3, '0003-secuencias.sql'),
  (4, '0004-usuarios-pass.sql'),
  (5, '0005-socios-telefonos.sql'),
  (6, '0006-planes-socio-anterior.sql'),
  (7, '0007-tipos-analitica-singular.sql'),
  (8, '0008-formas-derivado-nulo.sql'),
  (9, '0009-definiciones-exportacion.sql'),
  (10, '0010-cluster.sql'),
  (11, '0011-lugares-nodo.sql'),
  (12, '0012-claves-primarias.sql');
