-- Orbelia: lo que necesita una instalación nueva para arrancar.
-- Configuración (lugar "001"), todas las definiciones que el programa pide (tabla definiciones),
-- las filas a las que apuntan (tipos de comprobante, tipos de analítica, plan de cuentas, ...),
-- el catálogo de forms con su categoría, el perfil administrador y el usuario ADMIN sin contraseña
-- (el primer ingreso la fija). Sentencias simples separadas por ';' (ver data/schema.sql).
--
-- Plantillas de la carpeta de trabajo (archivos del puesto, no de la base):
--   sesion.ini                       ORBELIA.INI
--   [BD]                             [Contabilidad]
--   BD=orbelia                       Sucursal=0001
--   DS=orbelia                       Descripcion=Asociación Mutual Orbelia
--   Servidor=127.0.0.1               [Cobranza]
--   Port=3316                        DiaMinimoAlerta=25
--   KeepAlive=1                      [OrdenesDeCobranza]
--   IntervaloKA=1000                 ArchivoLog=
--   IDEquipo=1                       [EvolucionDeLaDeuda]
--                                    LimitarFechaFinal=0
-- (las mismas plantillas están en data/sesion.ini y data/ORBELIA.INI).

SET NAMES utf8mb4;

INSERT INTO configuracion (idlugar, ultimouser) VALUES ('001', NULL);

-- ---------------------------------------------------------------- definiciones
-- tipo 17: definiciones que el programa pide con Definicion (las lista la ventana Parámetros);
-- tipo 15: clasificaciones de los códigos de retorno de los canales de cobranza.

INSERT INTO definiciones (id_definicion, descripcion, variable, tipo) VALUES
-- tipos de comprobante
('TCOM_AJSALDO', 'Tipo de comprobante: ajuste de saldo', 'AJS', 17),
('TCOM_ANULCARGANT', 'Tipo de comprobante: anulación de carga anticipada', 'ACA', 17),
('TCOM_ANULCHEQUES', 'Tipo de comprobante: anulación de cheques', 'ACH', 17),
('TCOM_BONIFICACION', 'Tipo de comprobante: bonificación', 'BON', 17),
('TCOM_CANADHOC', 'Tipo de comprobante: cancelación ad hoc', 'CAH', 17),
('TCOM_CARGANTCOB', 'Tipo de comprobante: carga anticipada de cobranza', 'CAC', 17),
('TCOM_CCOBRANZA', 'Tipo de comprobante: cierre de cobranza', 'CCO', 17),
('TCOM_CIERREENVIOINFO', 'Tipo de comprobante: cierre de envío de información', 'CEI', 17),
('TCOM_CLASIFPS', 'Tipo de comprobante: clasificación de pagos a socios', 'CPS', 17),
('TCOM_CMENSUAL', 'Tipo de comprobante: cierre mensual de prestaciones fijas', 'CME', 17),
('TCOM_COBRANZA', 'Tipo de comprobante: cobranza', 'COB', 17),
('TCOM_COBRECH', 'Tipo de comprobante: cobranza rechazada', 'CRE', 17),
('TCOM_DEPURCONSALDO', 'Tipo de comprobante: depuración con saldo', 'DCS', 17),
('TCOM_LIQPROV', 'Tipo de comprobante: liquidación de proveedores', 'LPR', 17),
('TCOM_MODIFINT', 'Tipo de comprobante: modificación de intereses', 'MIN', 17),
('TCOM_OCOBRANZA', 'Tipo de comprobante: orden de cobranza', 'OCB', 17),
('TCOM_OCOMPRA', 'Tipo de comprobante: orden de compra', 'OCO', 17),
('TCOM_ODINERO', 'Tipo de comprobante: orden de dinero', 'ODI', 17),
('TCOM_ORDPAGO', 'Tipo de comprobante: orden de pago', 'OPA', 17),
('TCOM_ORDPAGOGASTOS', 'Tipo de comprobante: orden de pago de gastos', 'OPG', 17),
('TCOM_PAGOORD', 'Tipo de comprobante: pago de órdenes', 'POR', 17),
('TCOM_PRESTFIJA', 'Tipo de comprobante: prestación fija', 'PFI', 17),
('TCOM_RECIBO', 'Tipo de comprobante: recibo', 'REC', 17),
('TCOM_REVBANCARIA', 'Tipo de comprobante: reversión bancaria', 'RBA', 17),
-- letras
('LCOM_RECIBO', 'Letra de los recibos', 'X', 17),
('LCOM_SINLETRA', 'Letra de los comprobantes sin letra', 'S', 17),
('SIN_SUCURSAL', 'Sucursal de los comprobantes sin sucursal', '0000', 17),
-- tipos de analítica
('TANA_BANCO', 'Tipo de analítica: bancos', 'BCO', 17),
('TANA_CERO', 'Tipo de analítica: sin analítica', 'NIN', 17),
('TANA_DEPENDENCIA', 'Tipo de analítica: dependencias', 'DEP', 17),
('TANA_PROV', 'Tipo de analítica: proveedores', 'PRV', 17),
('TANA_SOCIO', 'Tipo de analítica: socios', 'SOC', 17),
-- cuentas contables
('CC_ACOBBANDEP', 'Cuenta: a cobrar a bancos y dependencias', '00100003', 17),
('CC_ACOBSOCIOS', 'Cuenta: a cobrar a socios', '00100002', 17),
('CC_BONIF', 'Cuenta: bonificaciones', '00100013', 17),
('CC_BONIFPP', 'Cuenta: bonificaciones por pronto pago', '00100014', 17),
('CC_CARGANTCOB', 'Cuenta: cargas anticipadas de cobranza', '00100004', 17),
('CC_COMCOB', 'Cuenta: comisiones de cobranza', '00100009', 17),
('CC_CTACTEBANCO', 'Cuenta: cuenta corriente bancaria', '00100006', 17),
('CC_DPRESTAMO', 'Cuenta: deudores por préstamos', '00100001', 17),
('CC_GASTCOBCAN', 'Cuenta: gastos de cobranza por cancelación', '00100010', 17),
('CC_INTCOB', 'Cuenta: intereses a cobrar', '00100008', 17),
('CC_INTGAN', 'Cuenta: intereses ganados', '00100007', 17),
('CC_RECUPGASTOS', 'Cuenta: recupero de gastos', '00100011', 17),
('CC_REDONDEO', 'Cuenta: redondeo', '00100012', 17),
('CC_VENTREGAR', 'Cuenta: valores a entregar', '00100005', 17),
-- clases de alta y de baja de comprobantes
('TALTA_ORIGEN', 'Alta de comprobante: origen', 'O', 17),
('TALTA_DERIVADO', 'Alta de comprobante: derivado', 'D', 17),
('TBAJA_NO', 'Baja de comprobante: no admite baja', 'N', 17),
-- chequeras, cuentas bancarias, depuración
('TCHEQ_MANUAL', 'Tipo de chequera: manual', 'MANUAL', 17),
('TCHEQ_PREIMPRESA', 'Tipo de chequera: pre-impresa', 'PRE-IMPRESA', 17),
('TCTA_NINGUNA', 'Tipo de cuenta bancaria: ninguna', '0', 17),
('TCTA_CA', 'Tipo de cuenta bancaria: caja de ahorro', '1', 17),
('TCTA_CC', 'Tipo de cuenta bancaria: cuenta corriente', '2', 17),
('TDEP_NINGUNA', 'Tipo de depuración: ninguna', 'N', 17),
('TDEP_SALDOCERO', 'Tipo de depuración: por saldo igual a 0', 'C', 17),
('TDEP_SALDODISTCERO', 'Tipo de depuración: por saldo distinto de 0', 'D', 17),
-- control de fechas de las formas de cobro/pago
('CONT_ANTE', 'Control de fecha: anterior', 'ANT', 17),
('CONT_POST', 'Control de fecha: posterior', 'POS', 17),
('CONT_IGUAL', 'Control de fecha: igual', 'IGU', 17),
('CONT_IGNOR', 'Control de fecha: ignorar', 'IGN', 17),
-- reglas de cobranza
('TOPER_CONSTANTE', 'Operando de regla: constante', 'CONS', 17),
('TOPER_CALCULADO', 'Operando de regla: calculado', 'CALC', 17),
('TVAL_NUMERICO', 'Tipo de valor: numérico', 'NUMERICO', 17),
('TVAL_BOOLEAN', 'Tipo de valor: booleano', 'BOOLEAN', 17),
('TVAL_PRECALCULADO', 'Valor de criterio: precalculado', 'PRECALC', 17),
('TVAL_TABLA', 'Valor de criterio: leído de tabla', 'TABLA', 17),
('TRCR_SUELDO', 'Resultado de regla: descuento por sueldo', 'SUELD', 17),
('TRCR_BANCO', 'Resultado de regla: débito bancario', 'BANCO', 17),
-- ejercicios
('ESTEJ_ABIERTO', 'Estado de un ejercicio nuevo', 'A', 17),
-- formas de cobro/pago por pantalla (forms.nombre) y forma de saldo de valores a entregar
('FORM_CANCELACIONORDENES', 'Formas de cobro de la cancelación de órdenes', 'TfrmPagoOrdenes', 17),
('FORM_ORDPAGOGASTOS', 'Formas de pago de las órdenes de pago de gastos', 'TfrmOrdPagoGastos', 17),
('FORM_ANULACIONCHEQUES', 'Formas de anulación de cheques', 'TfrmAnulacionCheques', 17),
('FORM_PRESTAMO_ACTUAL', 'Formas de pago del préstamo actual', 'TfrmPrestamo.Actual', 17),
('FORM_PRESTAMO_SIGUIENTE', 'Formas de pago del préstamo siguiente', 'TfrmPrestamo.Siguiente', 17),
('FR_VENTREGAR', 'Forma de cobro/pago de valores a entregar', '001005', 17),
-- parámetros
('PAR_DESC_APORTES', 'Fracción del sueldo bruto después de aportes', '0.83', 17),
('PAR_INTERES_DEUDA', 'Interés mensual sobre la deuda trasladada', '0.03', 17),
('PAR_LONG_PAPEL_IMP', 'Largo del papel de cheques (líneas)', '24', 17),
('PAR_CUIT', 'CUIT de la mutual', '30712345671', 17),
-- dependencias de los archivos de exportación (sus códigos en esta instalación)
('DEP_GARRAHAN', 'Dependencia del archivo de pagos Garrahan', '00100002', 17),
('DEP_LEGISLATURA', 'Dependencia del archivo de deudas Legislatura', '00100003', 17),
-- clasificaciones de códigos de retorno (tipo 15)
('TRET_FONDOS', 'Fondos insuficientes', 'FON', 15),
('TRET_CUENTA', 'Cuenta inexistente, cerrada o bloqueada', 'CTA', 15),
('TRET_ADHESION', 'Baja de adhesión o débito no autorizado', 'ADH', 15),
('TRET_OTRO', 'Otros motivos de rechazo', 'OTR', 15);

-- ---------------------------------------------------------------- tipos de comprobante
-- propio: numeración propia; es_forma_cobropago: lo crea una forma de cobro/pago como derivado;
-- tipo_baja: 'N' (TBAJA_NO) no admite la baja genérica, 'S' sí.

INSERT INTO tipo_comprob (id_tipo_comprob, descripcion, abreviatura, propio, es_cheque, es_forma_cobropago, imprimible, tipo_baja) VALUES
('AJS', 'Ajuste de Saldo', 'AJS', 1, 0, 0, 0, 'S'),
('ACA', 'Anulación de Carga Anticipada', 'ACA', 1, 0, 0, 0, 'S'),
('ACH', 'Anulación de Cheques', 'ACH', 1, 0, 0, 0, 'S'),
('BON', 'Bonificación', 'BON', 1, 0, 0, 0, 'S'),
('CAH', 'Cancelación Ad Hoc', 'CAH', 1, 0, 0, 0, 'S'),
('CAC', 'Carga Anticipada de Cobranza', 'CAC', 1, 0, 0, 0, 'S'),
('CCO', 'Cierre de Cobranza', 'CCO', 0, 0, 0, 0, 'S'),
('CEI', 'Cierre de Envío de Información', 'CEI', 0, 0, 0, 0, 'S'),
('CPS', 'Clasificación de Pagos a Socios', 'CPS', 1, 0, 0, 0, 'S'),
('CME', 'Cierre Mensual de Prestaciones Fijas', 'CME', 0, 0, 0, 0, 'S'),
('COB', 'Cobranza', 'COB', 0, 0, 0, 0, 'S'),
('CRE', 'Cobranza Rechazada', 'CRE', 0, 0, 0, 0, 'N'),
('DCS', 'Depuración con Saldo', 'DCS', 1, 0, 0, 0, 'S'),
('LPR', 'Liquidación de Proveedores', 'LPR', 1, 0, 0, 0, 'S'),
('MIN', 'Modificación de Intereses', 'MIN', 1, 0, 0, 0, 'S'),
('OCB', 'Orden de Cobranza', 'OCB', 0, 0, 0, 0, 'S'),
('OCO', 'Orden de Compra', 'OC', 1, 0, 0, 1, 'S'),
('ODI', 'Orden de Dinero', 'OD', 1, 0, 0, 1, 'S'),
('OPA', 'Orden de Pago', 'OP', 1, 0, 0, 1, 'S'),
('OPG', 'Orden de Pago de Gastos', 'OPG', 1, 0, 0, 0, 'S'),
('POR', 'Pago de Órdenes', 'PO', 1, 0, 0, 1, 'S'),
('PFI', 'Prestación Fija', 'PF', 1, 0, 0, 1, 'S'),
('REC', 'Recibo', 'REC', 1, 0, 0, 1, 'S'),
('RBA', 'Reversión Bancaria', 'ND', 1, 0, 0, 1, 'S'),
('CHQ', 'Cheque', 'CHQ', 0, 1, 1, 0, 'N'),
('DEP', 'Depósito Bancario', 'DEP', 0, 0, 1, 0, 'N'),
('TRF', 'Transferencia Bancaria', 'TRF', 0, 0, 1, 0, 'N'),
('CHT', 'Cheque de Terceros', 'CHT', 0, 0, 1, 0, 'N');

-- Tipos cuya cuota se muestra en la presentación "Viejo" de los saldos.
INSERT INTO tipo_comprob_detalle (id_tipo_comprob) VALUES ('ODI'), ('OCO'), ('PFI'), ('CCO');

-- Presentación del estado de cuenta y de la evolución de la deuda.
INSERT INTO tipo_comprob_estado_cuenta (id_tipo_comprob, acumular, ignorar_descripcion, no_mostrar_aplicado, mostrar_importe_comprob, leyenda_saldo_debe, leyenda_saldo_haber) VALUES
('ODI', 1, NULL, 0, 1, 'Orden de Dinero', 'Orden de Dinero'),
('OCO', 1, NULL, 0, 1, 'Orden de Compra', 'Orden de Compra'),
('PFI', 1, NULL, 0, 0, 'Prestación Fija', 'Prestación Fija'),
('CCO', 1, NULL, 0, 0, 'Deuda del mes anterior', 'Crédito del mes anterior'),
('CME', 1, NULL, 0, 0, 'Cierre de prestaciones', 'Cierre de prestaciones'),
('REC', 0, NULL, 0, 0, NULL, NULL),
('COB', 0, NULL, 0, 0, NULL, NULL),
('CAC', 0, NULL, 0, 0, NULL, NULL),
('ACA', 0, NULL, 0, 0, NULL, NULL),
('POR', 0, NULL, 0, 0, NULL, NULL),
('BON', 0, NULL, 0, 0, NULL, NULL),
('RBA', 0, NULL, 0, 0, NULL, NULL),
('MIN', 0, NULL, 0, 0, NULL, NULL),
('AJS', 0, NULL, 0, 0, NULL, NULL),
('CAH', 0, NULL, 0, 0, NULL, NULL),
('CRE', 0, NULL, 1, 0, NULL, NULL);

-- ---------------------------------------------------------------- tipos de analítica y cuentas

INSERT INTO tipo_analitica (id_tipo_analitica, descripcion, nombre_tabla) VALUES
('SOC', 'Socio', 'socios'),
('DEP', 'Dependencia', 'dependen'),
('BCO', 'Banco', 'bancos'),
('PRV', 'Proveedor', 'proveedores'),
('NIN', 'Sin analítica', NULL);

-- Plan de cuentas: analítica por defecto y tipo de depuración (C saldo igual a 0, D distinto de 0,
-- N ninguna). Identificadores de clase 1 ("001" + 5 dígitos) de seq_id_cuenta_contable.
INSERT INTO cuentas_contables (id_cuenta_contable, codigo_contable, descripcion, id_tipo_analitica_default, tipo_depuracion) VALUES
('00100001', '1.2.01', 'Deudores por Préstamos', 'SOC', 'C'),
('00100002', '1.2.02', 'A Cobrar Socios', 'SOC', 'C'),
('00100003', '1.2.03', 'A Cobrar Bancos y Dependencias', 'DEP', 'C'),
('00100004', '2.1.03', 'Cargas Anticipadas de Cobranza', 'SOC', 'D'),
('00100005', '2.1.01', 'Valores a Entregar', 'SOC', 'C'),
('00100006', '1.1.02', 'Banco Cuenta Corriente', 'BCO', 'N'),
('00100007', '4.1.01', 'Intereses Ganados', 'NIN', 'N'),
('00100008', '1.2.04', 'Intereses a Cobrar', 'NIN', 'N'),
('00100009', '4.1.02', 'Comisiones de Cobranza', 'NIN', 'N'),
('00100010', '4.1.03', 'Gastos de Cobranza por Cancelación', 'NIN', 'N'),
('00100011', '4.1.04', 'Recupero de Gastos', 'NIN', 'N'),
('00100012', '5.1.09', 'Redondeo', 'NIN', 'N'),
('00100013', '5.1.01', 'Bonificaciones', 'NIN', 'N'),
('00100014', '5.1.02', 'Bonificaciones por Pronto Pago', 'NIN', 'N'),
('00100015', '1.1.01', 'Caja', 'NIN', 'N'),
('00100016', '2.1.02', 'Proveedores', 'PRV', 'C'),
('00100017', '1.1.03', 'Valores de Terceros a Depositar', 'NIN', 'N'),
('00100018', '4.1.05', 'Cuotas Sociales', 'NIN', 'N'),
('00100019', '5.1.03', 'Gastos Generales', 'NIN', 'N'),
('00100020', '5.1.04', 'Gastos Bancarios', 'BCO', 'N'),
('00100021', '2.1.04', 'Prestaciones Fijas a Pagar', 'PRV', 'C');
SELECT SETVAL(seq_id_cuenta_contable, 21);

INSERT INTO estados_ejercicio (id_estado_ejercicio, descripcion, cierre) VALUES
('A', 'Abierto', 0),
('C', 'Cerrado', 1);

-- ---------------------------------------------------------------- formas de cobro/pago

INSERT INTO forma_cobropago (id_forma_cobropago, descripcion, id_cuenta_contable, id_tipo_analitica, pide_analitica, comp_derivado, nro_derivado_nulo, definida, a_orden) VALUES
('001001', 'Efectivo', '00100015', NULL, 'N', NULL, 0, 1, 0),
('001002', 'Cheque propio', '00100006', 'BCO', 'S', 'CHQ', 0, 1, 1),
('001003', 'Depósito bancario', '00100006', 'BCO', 'S', 'DEP', 0, 1, 0),
('001004', 'Transferencia bancaria', '00100006', 'BCO', 'S', 'TRF', 1, 1, 1),
('001005', 'Valores a entregar', '00100005', 'SOC', 'A', NULL, 0, 1, 0),
('001006', 'Cheque de terceros', '00100017', NULL, 'N', 'CHT', 0, 1, 1),
('001007', 'Bonificación', '00100013', NULL, 'N', NULL, 0, 1, 0),
('001008', 'Bonificación por pronto pago', '00100014', NULL, 'N', NULL, 0, 1, 0),
('001009', 'Carga anticipada de cobranza', '00100004', 'SOC', 'A', NULL, 0, 1, 0),
('001010', 'Deuda por préstamos', '00100001', 'SOC', 'A', NULL, 0, 1, 0),
('001011', 'Gastos bancarios', '00100020', 'BCO', 'S', NULL, 0, 1, 0);
SELECT SETVAL(seq_id_formas_cobropago, 11);

-- ---------------------------------------------------------------- forms
-- nombre: la clase del form, con ".id" cuando una misma clase sirve a varias opciones; las
-- definiciones FORM_… guardan un nombre y el programa lee el id con IdFormPorNombre.

INSERT INTO forms (id, nombre, descripcion, categoria, tiene_cobro_pago) VALUES
(11, 'Tfrmsearch', 'Búsqueda', 'SOCIOS', 0),
(58, 'TfrmPosibilidadesRenovacionPrestamo', 'Posibilidades de Renovación de Préstamo', 'SOCIOS', 0),
(74, 'TfrmPrestamo.74', 'Ordenes de Dinero', 'SOCIOS', 0),
(10, 'TfrmPrestamo.10', 'Ordenes de Dinero', 'SOCIOS', 0),
(13, 'TfrmOCompra', 'Ordenes de Compra', 'SOCIOS', 0),
(16, 'TfrmImpresionComprobantes.16', 'Impresión de Comprobantes', 'SOCIOS', 0),
(17, 'TfrmEntregaComprobantes.17', 'Entrega de Comprobantes', 'SOCIOS', 0),
(66, 'TfrmListadoCobranza', 'Listado de Cobranza', 'SOCIOS', 0),
(12, 'TfrmSaldoAna.12', 'Saldos', 'SOCIOS', 0),
(80, 'TfrmPrestamo.80', 'Ordenes de Dinero Especiales', 'SOCIOS', 0),
(69, 'TfrmEvolucionDeuda', 'Evolución de la Deuda', 'SOCIOS', 0),
(15, 'TfrmPagoOrdenes', 'Cancelación de Ordenes', 'SOCIOS', 1),
(62, 'TfrmModificacionIntereses', 'Modificación de Intereses', 'SOCIOS', 0),
(47, 'TfrmRecibos.47', 'Recibos', 'SOCIOS', 1),
(65, 'TfrmRecibos.65', 'Bonificaciones', 'SOCIOS', 1),
(64, 'TfrmCargaAnticipadaCobranza', 'Carga Anticipada de Cobranza', 'SOCIOS', 0),
(72, 'TfrmRecibos.72', 'Anulación de Carga Anticipada de Cobranza', 'SOCIOS', 1),
(73, 'TfrmRecibos.73', 'Reversiones Bancarias', 'SOCIOS', 1),
(14, 'TfrmPrestFijasSocio', 'Prestaciones Fijas', 'SOCIOS', 0),
(9, 'TfrmABMSocios.9', 'ABM', 'SOCIOS', 0),
(60, 'TfrmABMSocios.60', 'ABM', 'SOCIOS', 0),
(61, 'TfrmABMSocios.61', 'ABM', 'SOCIOS', 0),
(0, 'TfrmRecibos.0', 'Recibos', 'COBRANZAS', 1),
(67, 'TfrmCodigosEnvioInformacion', 'Códigos para Envío de Información', 'COBRANZAS', 0),
(23, 'TfrmOrdCobranza', 'Ordenes de Cobranza', 'COBRANZAS', 0),
(24, 'TfrmCobranza', 'Cobranza', 'COBRANZAS', 0),
(25, 'TfrmSaldoAna.25', 'Saldos', 'COBRANZAS', 0),
(63, 'TfrmListadoDeudas', 'Listado de Deudas', 'COBRANZAS', 0),
(76, 'TfrmListadoRechazos', 'Listado de Rechazos', 'COBRANZAS', 0),
(53, 'TfrmReglasCobranza', 'Reglas de Cobranza', 'COBRANZAS', 0),
(77, 'TfrmListadoCobranzaCuotas', 'Listado de Cobranza de Cuotas', 'COBRANZAS', 0),
(78, 'TfrmTotalesRegistros', 'Cantidades de Registros', 'COBRANZAS', 0),
(83, 'TfrmReporteParametrizadoSocios', 'Reporte Parametrizado de Socios', 'COBRANZAS', 0),
(4, 'TfrmClasificacionPagos', 'Clasificación de Pagos a Socios', 'TESORERIA', 0),
(3, 'TfrmEmisionCheques', 'Emisión de Cheques', 'TESORERIA', 0),
(59, 'TfrmListadoChequesEmitidos', 'Listado de Cheques Emitidos', 'TESORERIA', 0),
(2, 'TfrmRecibos.2', 'Ordenes de Pago', 'TESORERIA', 1),
(8, 'TfrmOrdPagoGastos', 'Ordenes de Pago de Gastos', 'TESORERIA', 1),
(37, 'TfrmSaldoAna.37', 'Saldos', 'TESORERIA', 0),
(38, 'TfrmABMCodigosRetorno', 'ABM de Códigos de Retorno', 'TESORERIA', 0),
(75, 'TfrmAnulacionCheques', 'Anulación de Cheques', 'TESORERIA', 1),
(68, 'TfrmListadoPrestacionesDescontadas', 'Listado de Prestaciones Descontadas', 'CIERRE', 0),
(18, 'TfrmImportesPrestaciones', 'Importes en Prestaciones Fijas', 'CIERRE', 0),
(19, 'TfrmCierreMes', 'Cierre de Prestaciones Fijas', 'CIERRE', 0),
(20, 'TfrmEntregaComprobantes.20', 'Entrega de Comprobantes', 'CIERRE', 0),
(21, 'TfrmCortesPorDependencia', 'Cortes por Dependencia', 'CIERRE', 0),
(54, 'TfrmImpresionComprobantes.54', 'Impresión de Comprobantes', 'CIERRE', 0),
(22, 'TfrmAnulacionBajaComprob.22', 'Anulación y Baja de Comprobantes', 'CIERRE', 0),
(82, 'TfrmExportacionArchivos', 'Exportación de Archivos', 'CIERRE', 0),
(26, 'TfrmEjerciciosPeriodos', 'Ejercicios y Períodos', 'CONTABILIDAD', 0),
(27, 'TfrmAnulacionBajaComprob.27', 'Anulación y Baja de Comprobantes', 'CONTABILIDAD', 0),
(28, 'TfrmABMCuentasContables', 'ABM de Cuentas Contables', 'CONTABILIDAD', 0),
(79, 'TfrmSaldoPorDependencia', 'Saldo por Dependencia', 'CONTABILIDAD', 0),
(81, 'TfrmActividadPorDependencia', 'Actividad por Dependencia', 'CONTABILIDAD', 0),
(1, 'TfrmRecibos.1', 'Liquidación de Proveedores', 'PROVEEDORES', 1),
(29, 'TfrmSaldoAna.29', 'Saldos', 'PROVEEDORES', 0),
(41, 'TfrmABMProveedores', 'ABM', 'PROVEEDORES', 0),
(42, 'TfrmABMPlanes', 'Planes', 'PROVEEDORES', 0),
(30, 'TfrmABMPaisesProvinciasLocalidades', 'ABM de Países, Provincias y Localidades', 'TABLAS', 0),
(31, 'TfrmABMTiposDocumento', 'ABM de Tipos de Documento', 'TABLAS', 0),
(32, 'TfrmABMConceptosDescuento', 'ABM de Conceptos de Descuento', 'TABLAS', 0),
(33, 'TfrmABMMotivosAlta', 'ABM de Motivos de Alta', 'TABLAS', 0),
(34, 'TfrmABMTiposSocio', 'ABM de Tipos de Socio', 'TABLAS', 0),
(71, 'TfrmABMEstadosSocios', 'ABM de Estados de Socios', 'TABLAS', 0),
(35, 'TfrmABMFormularios', 'ABM de Formularios', 'TABLAS', 0),
(36, 'TfrmABMTiposEmpleado', 'ABM de Tipos de Empleado', 'TABLAS', 0),
(39, 'TfrmABMBancos', 'ABM de Bancos', 'TABLAS', 0),
(40, 'TfrmABMDependencias', 'ABM de Dependencias', 'TABLAS', 0),
(48, 'TfrmABMDependenciasPorLugarInstalacion', 'ABM de Dependencias por Lugar de Instalación', 'TABLAS', 0),
(50, 'TfrmABMFormasCobroPago', 'ABM de Formas de Cobro/Pago', 'TABLAS', 0),
(51, 'TfrmFormasCobroPagoPorOpcion', 'Formas de Cobro/Pago por Opción', 'TABLAS', 0),
(52, 'TfrmABMChequeras', 'ABM de Chequeras', 'TABLAS', 0),
(43, 'TfrmParametros', 'Parámetros', 'SISTEMA', 0),
(44, 'TfrmConfiguracion', 'Configuración', 'SISTEMA', 0),
(45, 'TfrmABMUsuarios', 'ABM de Usuarios', 'SISTEMA', 0),
(70, 'TfrmUsuariosPerfiles', 'ABM de Usuarios y Perfiles', 'SISTEMA', 0),
(49, 'TfrmABMPerfilesAccesos', 'ABM de Perfiles y Accesos', 'SISTEMA', 0),
(46, 'TfrmCambioPassword', 'Cambio de contraseña', 'SISTEMA', 0),
(55, 'TfrmDepuracion', 'Depuración', 'SISTEMA', 0),
(56, 'TfrmDepuracionConSaldo', 'Depuración con Saldo', 'SISTEMA', 0),
(57, 'TfrmRestauracion', 'Restauración', 'SISTEMA', 0),
-- forms fuera de la ventana principal (sin categoría: no son opciones ni se otorgan)
(100, 'TfrmPrestamo.Actual', 'Pago del préstamo actual', NULL, 1),
(101, 'TfrmPrestamo.Siguiente', 'Pago del préstamo siguiente', NULL, 1),
(110, 'TfrmComprobantesOrdenes', 'Comprobantes de órdenes', NULL, 0),
(111, 'TfrmPipelines', 'Datos de impresión', NULL, 0),
(112, 'TfrmComprobantesRecibos', 'Comprobantes de recibos', NULL, 0),
(113, 'TfrmReportesImportesPrestaciones', 'Reportes de importes de prestaciones', NULL, 0),
(114, 'TfrmReportesSocio', 'Reportes de socios', NULL, 0),
(115, 'TfrmComprobantesOrdenPago', 'Comprobantes de órdenes de pago', NULL, 0),
(116, 'TfrmListados', 'Listados', NULL, 0),
(117, 'TfrmLogin', 'Inicio de sesión', NULL, 0),
(118, 'TfrmAcercaDe', 'Acerca de', NULL, 0),
(119, 'TfrmClasificacionPagos.Formas', 'Formas de pago de la clasificación de pagos', NULL, 1);

-- Formas de cobro/pago que ofrece cada pantalla (control de fecha: valores de CONT_…).
INSERT INTO formas_forms (id_formulario, id_forma, signo_importe, tope_importe, control_fecha, leyenda) VALUES
(0, '001001', 'P', 0.00, 'IGN', 'Cobro en efectivo'),
(0, '001006', 'P', 0.00, 'IGN', 'Cobro con cheque'),
(0, '001003', 'P', 0.00, 'ANT', 'Cobro por depósito'),
(47, '001001', 'P', 0.00, 'IGN', 'Cobro en efectivo'),
(47, '001006', 'P', 0.00, 'IGN', 'Cobro con cheque'),
(47, '001003', 'P', 0.00, 'ANT', 'Cobro por depósito'),
(65, '001007', 'P', 0.00, 'IGN', 'Bonificación'),
(65, '001008', 'P', 0.00, 'IGN', 'Bonificación por pronto pago'),
(72, '001001', 'P', 0.00, 'IGN', 'Devolución en efectivo'),
(72, '001005', 'P', 0.00, 'IGN', 'Valores a entregar'),
(73, '001011', 'P', 0.00, 'IGN', 'Reversión bancaria'),
(73, '001003', 'P', 0.00, 'IGN', 'Reversión bancaria'),
(2, '001001', 'P', 0.00, 'IGN', 'Pago en efectivo'),
(2, '001002', 'P', 0.00, 'POS', 'Pago con cheque'),
(2, '001004', 'P', 0.00, 'IGN', 'Pago por transferencia'),
(1, '001001', 'P', 0.00, 'IGN', 'Pago en efectivo'),
(1, '001002', 'P', 0.00, 'POS', 'Pago con cheque'),
(1, '001004', 'P', 0.00, 'IGN', 'Pago por transferencia'),
(15, '001001', 'P', 0.00, 'IGN', 'Cobro en efectivo'),
(15, '001003', 'P', 0.00, 'ANT', 'Cobro por depósito'),
(15, '001005', 'P', 0.00, 'IGN', 'Valores a entregar'),
(15, '001009', 'P', 0.00, 'IGN', 'Carga anticipada'),
(8, '001001', 'P', 0.00, 'IGN', 'Pago en efectivo'),
(8, '001002', 'P', 0.00, 'POS', 'Pago con cheque'),
(8, '001004', 'P', 0.00, 'IGN', 'Pago por transferencia'),
(75, '001006', 'P', 0.00, 'IGN', 'Anulación de cheque'),
(75, '001011', 'P', 0.00, 'IGN', 'Anulación de cheque'),
(100, '001001', 'P', 0.00, 'IGN', 'Pago en efectivo'),
(100, '001002', 'P', 0.00, 'POS', 'Pago con cheque'),
(100, '001004', 'P', 0.00, 'IGN', 'Pago por transferencia'),
(100, '001005', 'P', 0.00, 'IGN', 'Valores a entregar'),
(100, '001010', 'P', 0.00, 'IGN', 'Cancelación de deuda'),
(101, '001005', 'P', 0.00, 'IGN', 'Valores a entregar'),
(119, '001001', 'P', 0.00, 'IGN', 'Pago en efectivo'),
(119, '001002', 'P', 0.00, 'POS', 'Pago con cheque'),
(119, '001004', 'P', 0.00, 'IGN', 'Pago por transferencia');

-- ---------------------------------------------------------------- administrador

INSERT INTO perfiles (id_perfil, descripcion) VALUES ('001001', 'Administrador');
INSERT INTO perfiles_forms (id_perfil, id_form) SELECT '001001', id FROM forms WHERE categoria IS NOT NULL;
SELECT SETVAL(seq_id_perfiles, 1);

-- Sin contraseña: el primer ingreso la pide.
INSERT INTO usuarios (coduser, nombre, nombrecorto, nivel, plus_porcentaje, pass) VALUES
('001001', 'Administrador', 'ADMIN', 99, 0.0000, NULL);
INSERT INTO usuarios_perfiles (id_usuario, id_perfil) VALUES ('001001', '001001');
SELECT SETVAL(seq_id_usuarios, 1);

-- ---------------------------------------------------------------- reglas: valores de criterio

INSERT INTO valores_criterios (id_valor_criterio_cobranza, interprete, nombre, descripcion, tipo, obtencion_valor, tipo_valor) VALUES
(1, 'INTERPRETE_CRITERIOCOBRANZA', 'IDSOCIO', 'Código de socio', 'PRECALC', NULL, 'CADENA'),
(2, 'INTERPRETE_CRITERIOCOBRANZA', 'PERIODOANT', 'Período anterior', 'PRECALC', NULL, 'CADENA'),
(3, 'INTERPRETE_CRITERIOCOBRANZA', 'DEUDAMOROSA', 'Deuda morosa', 'PRECALC', NULL, 'NUMERICO'),
(4, 'INTERPRETE_CRITERIOCOBRANZA', 'DEUDATOTAL', 'Deuda total', 'PRECALC', NULL, 'NUMERICO'),
(5, 'INTERPRETE_CRITERIOCOBRANZA', 'SUELDO', 'Sueldo bruto', 'TABLA', 'select ifnull(sueldobruto,0) from socios where id_analitica=''%IDSOCIO%''', 'NUMERICO'),
(6, 'INTERPRETE_CRITERIOCOBRANZA', 'APROBADO', 'Importe aprobado', 'TABLA', 'select ifnull(aprobado,0) from socios where id_analitica=''%IDSOCIO%''', 'NUMERICO'),
(7, 'INTERPRETE_CRITERIOCOBRANZA', 'DEBITOAUTORIZADO', 'Débito autorizado', 'TABLA', 'select ifnull(debito_autorizado,0) from socios where id_analitica=''%IDSOCIO%''', 'BOOLEAN'),
(8, 'INTERPRETE_CRITERIOCOBRANZA', 'TIENECBU', 'Tiene CBU', 'TABLA', 'select if(length(ifnull(cbu1,''''))=8 and length(ifnull(cbu2,''''))=14,1,0) from socios where id_analitica=''%IDSOCIO%''', 'BOOLEAN'),
(9, 'INTERPRETE_CRITERIOCOBRANZA', 'NIVEL', 'Nivel del socio', 'TABLA', 'select ifnull(nivel,0) from socios where id_analitica=''%IDSOCIO%''', 'NUMERICO'),
(10, 'INTERPRETE_CRITERIOCOBRANZA', 'CODIGOCOBRANZA', 'Código de cobranza', 'TABLA', 'select ifnull(codigo_cobranza,'''') from socios where id_analitica=''%IDSOCIO%''', 'CADENA'),
(11, 'INTERPRETE_CRITERIOCOBRANZA', 'RECHAZOSANT', 'Rechazos del período anterior', 'TABLA', 'select count(*) from comprobantes c join tipo_comprob t on (c.id_tipo_comprob=t.id_tipo_comprob) where c.id_tipo_comprob=''CRE'' and c.periodo=''%PERIODOANT%'' and c.id_analitica=''%IDSOCIO%'' and c.anulado=0 and c.baja=0', 'NUMERICO');

-- ---------------------------------------------------------------- catálogos básicos

INSERT INTO tipo_documento (id_tipo_documento, descripcion, abreviatura, codigo_banco_galicia, codigo_gobierno_ciudad) VALUES
('001001', 'Documento Nacional de Identidad', 'DNI', '0096', '1'),
('001002', 'Libreta Cívica', 'LC', '0090', '3'),
('001003', 'Libreta de Enrolamiento', 'LE', '0089', '2'),
('001004', 'Cédula de Identidad', 'CI', '0000', '4'),
('001005', 'Pasaporte', 'PAS', '0094', '5');
SELECT SETVAL(seq_id_tipo_documento, 5);

INSERT INTO estados_socios (id_estado, descripcion) VALUES
('001001', 'Activo'), ('001002', 'Suspendido'), ('001003', 'En gestión judicial');
SELECT SETVAL(seq_id_estados_socios, 3);

INSERT INTO motivos_alta (id_motivo_alta, descripcion) VALUES
('001001', 'Solicitud del socio'), ('001002', 'Convenio con la dependencia'), ('001003', 'Reincorporación');
SELECT SETVAL(seq_id_motivos_alta, 3);

INSERT INTO tipo_socio (id_tipo_socio, descripcion) VALUES
('001001', 'Activo'), ('001002', 'Adherente'), ('001003', 'Participante');
SELECT SETVAL(seq_id_tipo_socio, 3);

INSERT INTO tipo_empleado (id_tipo_empleado, descripcion) VALUES
('001001', 'Planta permanente'), ('001002', 'Contratado'), ('001003', 'Jubilado');
SELECT SETVAL(seq_id_tipo_empleado, 3);

INSERT INTO paises (id_pais, descripcion) VALUES ('001001', 'Argentina');
SELECT SETVAL(seq_id_pais, 1);
INSERT INTO provincias (id_provincia, descripcion, id_pais) VALUES
('001001', 'Ciudad Autónoma de Buenos Aires', '001001'),
('001002', 'Buenos Aires', '001001');
SELECT SETVAL(seq_id_provincia, 2);
