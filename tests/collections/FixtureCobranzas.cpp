/*
 * Builds the fixtures for collection-processor tests. Banks and members are inserted with ids from
 * one counter. Debts are written as balanced vouchers. A processor gets fixed callbacks and is fed
 * the order lines, and the records it reads back are captured. The ledger and balances can then be
 * queried. The rest reads, writes and patches the fixed-width bank files byte by byte, including
 * building the Galicia and Credicoop answers from what was sent.
 */
#include "FixtureCobranzas.h"

#include "common/LectorPlanilla.h"

#include "platform/UIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Shared by Banco and Socio and never reset, so ids stay distinct across every test in the run.
// For example, the first Banco gives "00900001" and a following Socio without a code gives
// "00500002".
int CobranzasTest::s_siguiente = 0;

void CobranzasTest::SetUp()
{
    ServicioTest::SetUp();
    // Written after the base SetUp, into the configuration folder the fixture uses.
    TIniFile(QDir(carpeta.path()).filePath("ORBELIA.INI"))
        .WriteString("Contabilidad", "Sucursal", "0001");
}

QString CobranzasTest::Banco(const QString &procesador)
{
    // The counter is zero-padded to five digits after the "009" prefix.
    const QString id = QStringLiteral("009%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'));
    // Send and answer files share one folder, CarpetaBanco(id), under the names that ArchivoEnvio
    // and ArchivoRespuesta rebuild.
    Ejecutar(QStringLiteral("insert into bancos (id_analitica, descripcion, gestiona_cobranza, "
                            "procesador_cobranza, path_envio, nom_arch_envio, path_recepcion, "
                            "nom_arch_recepcion) values ('%1','Banco %1',1,'%2',%3,'ENVIO.TXT',"
                            "%3,'RESP.TXT')")
                 .arg(id, procesador, TNucleo::Q(CarpetaBanco(id))));
    return id;
}

QString CobranzasTest::CarpetaBanco(const QString &banco) const
{
    return QDir(carpeta.path()).filePath("banco" + banco);
}

QString CobranzasTest::ArchivoEnvio(const QString &banco) const
{
    return QDir(CarpetaBanco(banco)).filePath("ENVIO.TXT");
}

QString CobranzasTest::ArchivoRespuesta(const QString &banco) const
{
    return QDir(CarpetaBanco(banco)).filePath("RESP.TXT");
}

QString CobranzasTest::Socio(const QString &codigo, const QString &cbu1, const QString &cbu2)
{
    // An empty code draws the next number from the shared counter with prefix "005". A given code
    // is used as is.
    const QString id = codigo.isEmpty()
                           ? QStringLiteral("005%1").arg(++s_siguiente, 5, 10, QLatin1Char('0'))
                           : codigo;
    Ejecutar(QStringLiteral("insert into socios (id_analitica, apellido, nombre, descripcion, "
                            "cbu1, cbu2) values ('%1','SOCIO','%1','SOCIO, %1','%2','%3')")
                 .arg(id, cbu1, cbu2));
    return id;
}

// Inside one EjecutarEnTransaccion call, this writes one voucher with a debit line per installment
// and one credit line for their total. For example, {1000, 2500} gives pases 1 and 2 debiting
// 10.00 and 25.00 on installments 1 and 2, then pase 3 crediting 35.00 on installment 1.
QString CobranzasTest::Deuda(const QString &socio, const QList<qint64> &centavos,
                             const QDate &fecha)
{
    QString id;
    mutual->EjecutarEnTransaccion([&] {
        TDatosComprobante c;
        c.tipo = Def("TCOM_ODINERO");
        c.letra = Def("LCOM_SINLETRA");
        c.sucursal = "0001";
        c.fechaContable = c.fechaEmision = fecha;
        c.tipoAnalitica = Def("TANA_SOCIO");
        c.idAnalitica = socio;
        c.tipoAlta = Def("TALTA_ORIGEN");
        id = mutual->AltaComprobante(c);
        TDatosAsiento a;
        a.comprobOrigen = a.comprobDerivado = a.aplComprob = id;
        a.fAplicacion = fecha;
        a.tipoAnalitica = Def("TANA_SOCIO");
        a.idAnalitica = socio;
        qint64 total = 0;
        int n = 0;
        for (qint64 c : centavos) {
            // Pass number, installment and applied installment all follow the same count, starting
            // at 1.
            a.nroPase = a.cuota = a.aplCuota = ++n;
            a.cuenta = Def("CC_DPRESTAMO");
            a.debeHaber = 'D';
            a.importe = Currency::DesdeCentavos(c);
            mutual->AltaAsiento(a);
            total += c;
        }
        a.nroPase = ++n;
        a.cuota = a.aplCuota = 1;
        a.cuenta = Def("CC_VENTREGAR");
        a.debeHaber = 'H';
        a.importe = Currency::DesdeCentavos(total);
        mutual->AltaAsiento(a);
    });
    return id;
}

void CobranzasTest::Preparar(TProcesadorCobranza &p, const QString &banco, const QDate &fecha,
                             const QString &periodo)
{
    p.AsignarMutual(mutual.get());
    p.IdAnalitica = banco;
    p.Fecha = fecha;
    p.Periodo.AsignarTexto(periodo);
    p.Observaciones = "Orden de prueba";
    // Dependencies always answer the single id "00100001". The other callbacks leave their flags
    // untouched.
    p.OnObtenerDependencias = [](QStringList &d) { d << "00100001"; };
    p.OnEnvioRealizado = [](const QString &, const QString &, bool &, const QString &,
                            const QString &) {};
    p.OnFechaDebitoAnteriorAMinima = [](bool &, const QDate &, const QDate &) {};
}

std::unique_ptr<TProcesadorCobranza> CobranzasTest::Procesador(const QString &nombre,
                                                               const QString &banco,
                                                               const QDate &fecha,
                                                               const QString &periodo)
{
    auto p = TProcesadorCobranzaFactory::CrearProcesador(nombre);
    Preparar(*p, banco, fecha, periodo);
    return p;
}

// OnCambioSocio hands out the lines in order and sets fin once they run out. A negative total is
// replaced by the sum of the lines; for example, lines of 1000 and 2500 with total −1 order 3500
// centavos. The callback captures locals of this call, so it is only meant to run inside
// GenerarOrdenCobranza.
bool CobranzasTest::Generar(TProcesadorCobranza &p, const QList<LineaOrden> &lineas, qint64 total)
{
    qint64 suma = 0;
    for (const auto &l : lineas)
        suma += l.centavos;
    int i = 0;
    p.OnCambioSocio = [&](QString &socio, int &cuota, Currency &importe, QDate &fecha, bool &fin,
                          bool &) {
        if (i == lineas.size()) {
            fin = true;
            return;
        }
        const LineaOrden &l = lineas[i++];
        socio = l.socio;
        cuota = l.cuota;
        importe = Currency::DesdeCentavos(l.centavos);
        fecha = l.fecha;
    };
    return p.GenerarOrdenCobranza(Currency::DesdeCentavos(total < 0 ? suma : total));
}

QList<TRegistroCobranza> CobranzasTest::Cargar(TProcesadorCobranza &p)
{
    QList<TRegistroCobranza> leidos;
    // Each record read is appended in the order read. The second argument is ignored.
    p.OnRegistroLeido = [&](const QString &socio, const QString &, TTipoCobranza tipo,
                            Currency cobrado, Currency original, const QString &codigo) {
        TRegistroCobranza r;
        r.idSocio = socio;
        r.tipo = tipo;
        r.importeCobrado = cobrado;
        r.importeOriginal = original;
        r.codigo = codigo;
        leidos << r;
    };
    p.CargarCobranza();
    return leidos;
}

QStringList CobranzasTest::Asientos(const QString &comprob)
{
    // Each line reads "account side amount voucher/installment cN notes", ordered by pass number.
    auto filas = bd->Consultar(
        "select concat(id_cuenta_contable,' ',debe_haber,' ',importe,' ',apl_comprob,'/',"
        "apl_cuota,' c',cuota,' ',ifnull(observaciones,'')) as l from asientos where "
        "comprob_origen='" +
        comprob + "' order by nro_pase");
    QStringList l;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        l << f->Valor("l");
    return l;
}

qint64 CobranzasTest::Saldo(const QString &socio, const QString &defCuenta, const QString &periodo)
{
    TFiltroSaldos f;
    f.tipoAnalitica = Def("TANA_SOCIO");
    f.idAnalitica = socio;
    f.cuenta = Def(defCuenta);
    // With a period, balances are taken up to and including it. Without one, the filter sets no
    // period.
    if (!periodo.isEmpty()) {
        f.periodo = periodo;
        f.hastaPeriodo = true;
    }
    qint64 total = 0;
    auto r = mutual->ConsultarSaldos(f);
    // Adds the "saldo" of every row the balance query answers.
    for (const cRecSet *x = r.get(); x; x = x->Siguiente())
        total += Currency::DesdeTexto(x->Valor("saldo"))->Centavos();
    return total;
}

int CobranzasTest::Comprobantes()
{
    return Valor1("select count(*) from comprobantes").toInt();
}

QByteArray CobranzasTest::LeerArchivo(const QString &ruta)
{
    QFile f(ruta);
    // A missing or unreadable file gives an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void CobranzasTest::EscribirArchivo(const QString &ruta, const QByteArray &bytes)
{
    // Parent folders are created first so that a new bank folder can take the file.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

QList<QByteArray> CobranzasTest::LineasDe(const QByteArray &bytes)
{
    // Splits on LF and strips one CR from each line. One empty last element, left by a final line
    // break, is dropped. For example, "A\r\nB\r\n" gives [A, B], and "A\r\n\r\n" gives [A, ""].
    QList<QByteArray> l = bytes.split('\n');
    for (auto &x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

QByteArray CobranzasTest::UnirLineas(const QList<QByteArray> &lineas, bool finalConCRLF)
{
    // For example, [A, B] with finalConCRLF gives "A\r\nB\r\n".
    QByteArray b = lineas.join("\r\n");
    if (finalConCRLF)
        b += "\r\n";
    return b;
}

QByteArray CobranzasTest::Dorado(const QString &nombre)
{
    return LeerArchivo(QDir(QStringLiteral(TEST_DATA_DIR "/dorados")).filePath(nombre));
}

QByteArray CobranzasTest::Poner(QByteArray linea, int col, const QByteArray &valor)
{
    // col is 1-based and exactly valor.size() bytes are overwritten. For example, Poner("ABCDE",
    // 2, "xy") gives "AxyDE".
    return linea.replace(col - 1, valor.size(), valor);
}

QByteArray CobranzasTest::RespuestaGalicia(const QByteArray &enviado,
                                           const QList<QByteArray> &codigos,
                                           const QList<qint64> &debitados)
{
    QList<QByteArray> l = LineasDe(enviado);
    // Only lines between the first and the last are touched, and detail line i takes entry i−1 of
    // each list. With no amount given, or a negative one, a blank code debits the sent amount at
    // bytes 76–89 and any other code debits 0. The code goes at column 135, cut or padded to 3,
    // and the amount at column 303 as 14 zero-padded digits.
    for (int i = 1; i + 1 < l.size(); ++i) {
        const QByteArray codigo = i - 1 < codigos.size() ? codigos[i - 1] : QByteArray();
        qint64 debitado = i - 1 < debitados.size() ? debitados[i - 1] : -1;
        if (debitado < 0)
            debitado = codigo.trimmed().isEmpty() ? l[i].mid(75, 14).toLongLong() : 0;
        l[i] = Poner(l[i], 135, codigo.leftJustified(3, ' ', true));
        l[i] = Poner(l[i], 303, QByteArray::number(debitado).rightJustified(14, '0'));
    }
    return UnirLineas(l, false);
}

QByteArray CobranzasTest::RespuestaCredicoop(const QByteArray &enviado,
                                             const QList<QByteArray> &codigos)
{
    QList<QByteArray> l = LineasDe(enviado);
    // Every line gets "52" at column 4 and its code at column 145, cut or padded to three bytes.
    // Lines beyond the list get blanks.
    for (int i = 0; i < l.size(); ++i) {
        l[i] = Poner(l[i], 4, "52");
        l[i] = Poner(l[i], 145,
                     (i < codigos.size() ? codigos[i] : QByteArray()).leftJustified(3, ' ', true));
    }
    return UnirLineas(l);
}

QMap<QString, QString> CobranzasTest::CeldasXlsx(const QString &ruta)
{
    QMap<QString, QString> celdas;
    // Maps each cell reference to its value. A reference repeated in the sheet keeps the last
    // value.
    for (const auto &[ref, celda] : LeerHoja(ruta))
        celdas[ref] = celda.valor;
    return celdas;
}
