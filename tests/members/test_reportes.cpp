// The member reports against the real server: the complete member report (its value map and
// its pages, compared with a golden dump) and the parametrised report (its cells, compared with
// golden dumps; the debt at the cut date and its split; subtotals; members left out; pages of
// the member list; stopping; the workbook read back). Every statement runs with
// ONLY_FULL_GROUP_BY on top of the program's strict mode: the grouping must be right.
#include "FixtureSocios.h"
#include "members/UReporteParametrizadoSocios.h"
#include "members/UReporteSocio.h"
#include "platform/USalidaInformes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

using namespace Informes;

namespace {

// Reads the expected dump from TEST_DATA_DIR/reportes/ as UTF-8; a file that cannot be opened
// gives a null string, which no non-empty dump equals, so the comparison then fails and writes the
// obtained dump.
QString Golden(const QString &nombre)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/reportes/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Fails with the dump written beside the build when it differs from the golden file.
void CompararConGolden(const QString &volcado, const QString &nombre)
{
    // The obtained dump is written under the bare name, so it lands in the working directory, the
    // same path that QDir::current() prints in the failure message; the whole dump is also printed
    // after it.
    if (volcado != Golden(nombre)) {
        QFile f(nombre);
        f.open(QIODevice::WriteOnly);
        f.write(volcado.toUtf8());
        ADD_FAILURE() << "el volcado difiere de reportes/" << nombre.toStdString()
                      << "; el obtenido quedó en " << QDir::current().filePath(nombre).toStdString()
                      << ":\n"
                      << volcado.toStdString();
    }
}

// Turns a 1-based column number into spreadsheet letters in bijective base 26: for 28, (28-1)%26 =
// 1 gives 'B' and c becomes 27/26 = 1, then 0%26 gives 'A', so "AB"; 31 gives "AE". Zero or a
// negative number gives an empty string.
QString Columna(int c)
{
    QString letras;
    for (; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras;
}

// The cells as the workbook would get them. Rows must come top to bottom, as the workbook is
// written in rows-in-order mode: a cell above the last row written is a fault.
class TCeldasMemoria : public IDestinoReporte
{
public:
    // Text is wrapped in double quotes so a dump tells it apart from dates and amounts; the tests
    // compare cells such as "\"ACOSTA\"".
    void Texto(int fila, int columna, const QString &texto) override
    {
        Poner(fila, columna, QLatin1Char('"') + texto + QLatin1Char('"'));
    }
    // An invalid date is dumped as "fecha -" instead of an empty date text.
    void Fecha(int fila, int columna, const QDate &fecha) override
    {
        Poner(fila, columna,
              QStringLiteral("fecha ") + (fecha.isValid()
                                              ? fecha.toString(QStringLiteral("dd/MM/yyyy"))
                                              : QStringLiteral("-")));
    }
    // Amounts are dumped with two decimals, so 2000 appears as "importe 2000.00".
    void Importe(int fila, int columna, Currency importe) override
    {
        Poner(fila, columna, QStringLiteral("importe ") + importe.Texto(2));
    }

    // The map is ordered by (row, column) with numeric columns, so the dump runs row by row and
    // left to right, Z before AA, one "A1 value" line per cell.
    QString Volcar() const
    {
        QString v;
        for (const auto &[pos, valor] : celdas)
            v += Columna(pos.second) + QString::number(pos.first) + QLatin1Char(' ') + valor +
                 QLatin1Char('\n');
        return v;
    }
    // An unwritten cell gives a null string, which is how the tests check an empty row such as row
    // 3.
    QString Celda(int fila, int columna) const
    {
        auto it = celdas.find({fila, columna});
        return it == celdas.end() ? QString() : it->second;
    }
    // The highest row written, read from the map's last key; 0 when nothing was written.
    int UltimaFila() const { return celdas.empty() ? 0 : celdas.rbegin()->first.first; }

    // Keyed by (row, column); public so tests can scan every value written.
    std::map<std::pair<int, int>, QString> celdas;

private:
    // Keeps the two rules of the destination: a row number lower than the last one written fails
    // the test, and a second write to the same cell fails it too, emplace then keeping the first
    // value.
    void Poner(int fila, int columna, const QString &valor)
    {
        EXPECT_GE(fila, m_ultimaFila) << "fila escrita después de una posterior";
        m_ultimaFila = fila;
        EXPECT_TRUE(celdas.emplace(std::make_pair(fila, columna), valor).second)
            << "celda escrita dos veces: " << Columna(columna).toStdString() << fila;
    }
    // Starts at 0, so the first cell may go to any row from 0 up.
    int m_ultimaFila = 0;
};

// Filled by aggregate initialisation in the order codigo, apellido, nombre, dependencia,
// codigoCobranza, aprobado, fechaBaja; Socio stores an empty codigoCobranza, aprobado or fechaBaja
// as NULL.
struct TSocioPrueba
{
    QString codigo;
    QString apellido;
    QString nombre;
    QString dependencia = QStringLiteral("00100001");
    QString codigoCobranza;
    QString aprobado = QStringLiteral("500.00");
    QString fechaBaja; // yyyy-mm-dd or empty
};

// The usual loan: taken on 15/10/2011, five instalments of 500 due at each month's end from
// November 2011; four fall due by the end of February 2012.
const QList<QPair<QDate, QString>> kCincoCuotas = {{QDate(2011, 11, 30), QStringLiteral("500.00")},
                                                   {QDate(2011, 12, 31), QStringLiteral("500.00")},
                                                   {QDate(2012, 1, 31), QStringLiteral("500.00")},
                                                   {QDate(2012, 2, 29), QStringLiteral("500.00")},
                                                   {QDate(2012, 3, 31), QStringLiteral("500.00")}};

} // namespace

// Each test starts with no vouchers and no ledger lines, so the debts are only those it inserts,
// and runs with ONLY_FULL_GROUP_BY added to the session.
class ReportesSociosTest : public SociosTest
{
protected:
    void SetUp() override
    {
        SociosTest::SetUp();
        for (const char *t : {"asientos", "comprobantes"})
            bd->Ejecutar(QStringLiteral("delete from ") + QLatin1String(t));
        // The mode is appended to the current session value, not put in its place, so the strict
        // flags already set stay on.
        bd->Ejecutar(QStringLiteral(
            "set session sql_mode = concat(@@session.sql_mode, ',ONLY_FULL_GROUP_BY')"));
    }

    // A date as a quoted yyyy-MM-dd literal built with the mutual's quoting.
    QString F(const QDate &d) { return mutual->Q(d.toString(QStringLiteral("yyyy-MM-dd"))); }

    // Inserts a member whose other columns take fixed values: the legajo is the code's last four
    // characters and the description "APELLIDO, NOMBRE". The birth date 1970-05-20, the cuil and
    // the two cbu blocks are the values the workbook and complete-report tests later read back.
    void Socio(const TSocioPrueba &s)
    {
        bd->Ejecutar(
            QStringLiteral(
                "insert into socios (id_analitica, apellido, nombre, descripcion, "
                "id_tipo_documento, nro_documento, fecha_nacimiento, sexo, domicilio, "
                "id_localidad, codigo_postal, telefono_p, iddependencia, legajo, lugar_trabajo, "
                "telefono_l, cuil, sueldobruto, referencia, fecha_certificacion, cbu1, cbu2, "
                "cobra_adelanto, fecha_ingreso, fecha_baja, observaciones, aprobado, "
                "codigo_cobranza, celular, email, nivel) values (%1, %2, %3, %4, '001001', "
                "'20111222', '1970-05-20', 'F', 'Perú 130', '00100001', '1067', '4343-0000', "
                "%5, %6, 'Anexo', '4338-3000', '27201112223', 3000.00, 'Ref', '2011-09-01', "
                "'01105995', '20000001234567', 1, '2010-03-01', %7, 'Nada', %8, %9, "
                "'11-5555-0000', 'socio@example.com', 3)")
                .arg(mutual->Q(s.codigo), mutual->Q(s.apellido), mutual->Q(s.nombre),
                     mutual->Q(s.apellido + QStringLiteral(", ") + s.nombre),
                     mutual->Q(s.dependencia), mutual->Q(s.codigo.right(4)),
                     s.fechaBaja.isEmpty() ? QStringLiteral("NULL") : mutual->Q(s.fechaBaja),
                     s.aprobado.isEmpty() ? QStringLiteral("NULL") : mutual->Q(s.aprobado),
                     s.codigoCobranza.isEmpty() ? QStringLiteral("NULL")
                                                : mutual->Q(s.codigoCobranza)));
    }

    // Inserts a voucher with amount 0 that is its own origin; the number is the id's last four
    // characters, the date serves as both accounting and issue date, and periodo is its yyyyMM, so
    // 2012-02-10 gives '201202'.
    void Comprobante(const QString &id, const QString &tipo, const QDate &fecha,
                     const QString &socio, int anulado = 0, int baja = 0)
    {
        bd->Ejecutar(
            QStringLiteral("insert into comprobantes (id_comprob, id_tipo_comprob, "
                           "letra_comprob, nro_sucursal, nro_comprob, fecha_contable, "
                           "fecha_emision, id_tipo_analitica, id_analitica, importe, "
                           "anulado, baja, tipo_alta, id_comprob_origen, periodo) "
                           "values (%1, %2, 'S', '0001', %3, %4, %4, 'SOC', %5, 0, %6, "
                           "%7, 'O', %1, %8)")
                .arg(mutual->Q(id), mutual->Q(tipo), id.right(4), F(fecha), mutual->Q(socio))
                .arg(anulado)
                .arg(baja)
                .arg(mutual->Q(fecha.toString(QStringLiteral("yyyyMM")))));
    }

    // One ledger line on the loan account (or, with cuenta, another account and no member).
    void Asiento(const QString &origen, int pase, const QString &derivado, int cuota,
                 const QDate &aplicacion, const QString &socio, QChar dh, const QString &importe,
                 const QString &aplComprob, int aplCuota, int depurado = 0,
                 const QString &cuenta = QStringLiteral("00100001"))
    {
        // The amount goes into the statement unquoted, as a numeric literal, and sec_aplicacion is
        // always 1; an empty socio leaves both the analytic type and the member NULL, as the
        // balancing lines use.
        bd->Ejecutar(
            QStringLiteral(
                "insert into asientos (comprob_origen, nro_pase, comprob_derivado, cuota, "
                "f_aplicacion, id_cuenta_contable, id_tipo_analitica, id_analitica, debe_haber, "
                "importe, apl_comprob, apl_cuota, sec_aplicacion, depurado) values (%1, %2, %3, "
                "%4, %5, %6, %7, %8, %9, %10, %11, %12, 1, %13)")
                .arg(mutual->Q(origen))
                .arg(pase)
                .arg(mutual->Q(derivado))
                .arg(cuota)
                .arg(F(aplicacion), mutual->Q(cuenta),
                     socio.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'SOC'"),
                     socio.isEmpty() ? QStringLiteral("NULL") : mutual->Q(socio),
                     mutual->Q(QString(dh)), importe, mutual->Q(aplComprob))
                .arg(aplCuota)
                .arg(depurado));
    }

    // A loan: one item per instalment on the loan account, the capital to valores a entregar.
    void Prestamo(const QString &id, const QString &socio, const QDate &fecha,
                  const QList<QPair<QDate, QString>> &cuotas)
    {
        // Each instalment k becomes pase k+1 and cuota k+1, a debit applied to itself with its due
        // date as application date; one more pase credits the total, dated on the loan, to another
        // account with no member. With kCincoCuotas: five debits of 500.00 and one credit of
        // 2500.00.
        Comprobante(id, QStringLiteral("ODI"), fecha, socio);
        Currency total;
        for (int k = 0; k < cuotas.size(); ++k) {
            Asiento(id, k + 1, id, k + 1, cuotas[k].first, socio, u'D', cuotas[k].second, id,
                    k + 1);
            // Summed as Currency, so the balancing credit equals the instalments to the cent.
            total += *Currency::DesdeTexto(cuotas[k].second);
        }
        Asiento(id, int(cuotas.size()) + 1, id, 1, fecha, QString(), u'H', total.Texto(2), id, 1, 0,
                QStringLiteral("00100005"));
    }

    // A payment of its own voucher applied to an item, against the bank account.
    void Pago(const QString &id, const QString &socio, const QDate &fecha, const QString &importe,
              const QString &item, int cuota, int anulado = 0, int baja = 0, int depurado = 0)
    {
        // A REC voucher, annulled or dropped as asked, whose credit on the loan account is applied
        // to the given item and instalment and may be marked purged; the balancing debit goes to
        // another account with no member.
        Comprobante(id, QStringLiteral("REC"), fecha, socio, anulado, baja);
        Asiento(id, 1, id, 1, fecha, socio, u'H', importe, item, cuota, depurado);
        Asiento(id, 2, id, 1, fecha, QString(), u'D', importe, id, 1, 0,
                QStringLiteral("00100006"));
    }

    // Two employers, seven active members and one who left, with the debts of the cases the
    // listing must get right (see each one).
    void Padron()
    {
        // The employer of the first three members; the others keep the default one from
        // TSocioPrueba.
        const QString gob = QStringLiteral("00100002");
        // K, aprobado 500, accrued 2000: payroll 500, automatic debit at most 1000.
        Socio({QStringLiteral("00100011"), QStringLiteral("ACOSTA"), QStringLiteral("ANA"), gob,
               QStringLiteral("K")});
        // Four instalments (2000) fall due by 29/02/2012; the fifth, due in March, still belongs
        // to the October voucher.
        Prestamo(QStringLiteral("001000000011"), QStringLiteral("00100011"), QDate(2011, 10, 15),
                 kCincoCuotas);
        // Another code: payroll 500, automatic debit 1500.
        Socio({QStringLiteral("00100012"), QStringLiteral("BENITEZ"), QStringLiteral("BRUNO"), gob,
               QStringLiteral("B")});
        Prestamo(QStringLiteral("001000000012"), QStringLiteral("00100012"), QDate(2011, 10, 15),
                 kCincoCuotas);
        // No debt at all.
        Socio({QStringLiteral("00100013"), QStringLiteral("CASTRO"), QStringLiteral("CARLA"), gob});
        // I: everything by automatic debit.
        Socio({QStringLiteral("00100021"), QStringLiteral("DIAZ"), QStringLiteral("DIEGO"),
               QStringLiteral("00100001"), QStringLiteral("I")});
        Prestamo(QStringLiteral("001000000021"), QStringLiteral("00100021"), QDate(2011, 10, 15),
                 kCincoCuotas);
        // Accrued 300 under the approved 500: all by payroll.
        Socio({QStringLiteral("00100022"), QStringLiteral("FLORES"), QStringLiteral("FABIAN")});
        // Three instalments of 100, all due by the cut: 300 accrued, under the approved 500.
        Prestamo(QStringLiteral("001000000022"), QStringLiteral("00100022"), QDate(2011, 10, 15),
                 {{QDate(2011, 12, 31), QStringLiteral("100.00")},
                  {QDate(2012, 1, 31), QStringLiteral("100.00")},
                  {QDate(2012, 2, 29), QStringLiteral("100.00")}});
        // Paid 700 on a debt of 500: a credit, so no book debt.
        Socio({QStringLiteral("00100023"), QStringLiteral("GOMEZ"), QStringLiteral("GABRIELA")});
        // One instalment of 500 due in January, paid with 700 in January: the accrued sum is -200.
        Prestamo(QStringLiteral("001000000023"), QStringLiteral("00100023"), QDate(2011, 12, 1),
                 {{QDate(2012, 1, 31), QStringLiteral("500.00")}});
        Pago(QStringLiteral("001000000123"), QStringLiteral("00100023"), QDate(2012, 1, 10),
             QStringLiteral("700.00"), QStringLiteral("001000000023"), 1);
        // Left in 2011: listed only without "Socios activos", and then without debt.
        Socio({QStringLiteral("00100024"), QStringLiteral("HERRERA"), QStringLiteral("HUGO"),
               QStringLiteral("00100001"), QString(), QStringLiteral("500.00"),
               QStringLiteral("2011-06-30")});
        // Leaves on 2011-06-30, with the five usual instalments still on the books.
        Prestamo(QStringLiteral("001000000024"), QStringLiteral("00100024"), QDate(2011, 1, 15),
                 kCincoCuotas);
        // Every rule of the two debt statements at once (accrued 660, book 690).
        Socio({QStringLiteral("00100025"), QStringLiteral("IBAÑEZ"), QStringLiteral("IRMA"),
               QStringLiteral("00100001"), QString(), QStringLiteral("1000.00")});
        // The approved amount is 1000, above both debts.
        LibroComplicado(QStringLiteral("00100025"));
    }

    // Worked sums: accrued 800 - 100 - 30 - 10 = 660; book 800 - 100 - 10 = 690, the March payment
    // being after the cut. The annulled 50, the dropped 40 and the purged 20 reduce neither.
    void LibroComplicado(const QString &s)
    {
        const QString l1 = QStringLiteral("001000000025");
        // +800: two instalments due in January and February.
        Prestamo(l1, s, QDate(2011, 10, 1),
                 {{QDate(2012, 1, 31), QStringLiteral("400.00")},
                  {QDate(2012, 2, 29), QStringLiteral("400.00")}});
        // -100 in both: paid in February.
        Pago(QStringLiteral("001000000201"), s, QDate(2012, 2, 10), QStringLiteral("100.00"), l1,
             1);
        // Neither: an annulled receipt, a dropped one, a purged line.
        Pago(QStringLiteral("001000000202"), s, QDate(2012, 2, 11), QStringLiteral("50.00"), l1, 1,
             1);
        Pago(QStringLiteral("001000000203"), s, QDate(2012, 2, 12), QStringLiteral("40.00"), l1, 1,
             0, 1);
        Pago(QStringLiteral("001000000204"), s, QDate(2012, 2, 13), QStringLiteral("20.00"), l1, 1,
             0, 0, 1);
        // -30 accrued only: paid in March on the instalment due in February (the accrued debt
        // looks at the item's due date, the book debt at the voucher's date).
        Pago(QStringLiteral("001000000205"), s, QDate(2012, 3, 5), QStringLiteral("30.00"), l1, 2);
        // -10 in both: a line derived to an annulled voucher still counts.
        const QString cob = QStringLiteral("001000000206");
        // The collection credits 10 to instalment 1 with the line derived to an annulled credit
        // voucher, balanced by a debit to another account with no member.
        const QString cre = QStringLiteral("001000000207");
        Comprobante(cob, QStringLiteral("COB"), QDate(2012, 2, 15), s);
        Comprobante(cre, QStringLiteral("CRE"), QDate(2012, 2, 15), s, 1);
        Asiento(cob, 1, cre, 1, QDate(2012, 2, 15), s, u'H', QStringLiteral("10.00"), l1, 1);
        Asiento(cob, 2, cob, 1, QDate(2012, 2, 15), QString(), u'D', QStringLiteral("10.00"), cob,
                1, 0, QStringLiteral("00100003"));
        // A collection closing carries 200 of February's instalment to a new item in March:
        // not accrued debt at all, and nothing on the book balance.
        const QString cco = QStringLiteral("001000000208");
        // The CCO credits 200 on instalment 2 at 28/02 and debits 200 on a new item of its own at
        // 01/03, after the cut.
        Comprobante(cco, QStringLiteral("CCO"), QDate(2012, 2, 28), s);
        Asiento(cco, 1, cco, 1, QDate(2012, 2, 28), s, u'H', QStringLiteral("200.00"), l1, 2);
        Asiento(cco, 2, cco, 1, QDate(2012, 3, 1), s, u'D', QStringLiteral("200.00"), cco, 1);
    }

    // Every column, the debt filter on and the cut at February 2012; the options left at their
    // defaults list only active members, as HERRERA's absence in the debt test shows.
    TOpcionesReporteSocios Todas()
    {
        TOpcionesReporteSocios o;
        o.columnas.fill(true);
        o.conDeuda = true;
        o.mes = 2;
        o.anio = 2012;
        return o;
    }

    // Returns the cells even when Generar reports false, the failed expectation marking the test;
    // 500 rows per read covers the seven listed members in one read.
    TCeldasMemoria Generar(const TOpcionesReporteSocios &o, int filasPorLectura = 500)
    {
        TReporteParametrizadoSocios reporte(*mutual);
        reporte.filasPorLectura = filasPorLectura;
        TCeldasMemoria celdas;
        EXPECT_TRUE(reporte.Generar(o, celdas));
        return celdas;
    }

    // A listing's temporary tables are gone: the connection can create them again.
    void SinTablasTemporales()
    {
        // A select on each temporary table must throw EBDAccessError, which the tests take as that
        // table not existing on the connection.
        for (const char *t : {"SOCIOSREPORTETMP", "DEUDADEVENGADATMP", "DEUDACONTABLETMP"})
            EXPECT_THROW(
                bd->ConsultarValor(QStringLiteral("select count(*) from ") + QLatin1String(t)),
                EBDAccessError)
                << t;
    }
};

// ---- the parametrised report ----

TEST(RepartoDeuda, HaberesYDebitoAutomaticoSegunAprobadoYCodigo)
{
    struct Caso
    {
        const char *codigo;
        int deuda, aprobado, haberes, debito;
    } casos[] = {
        {"K", 2000, 500, 500, 1000}, // the automatic debit of K stops at 1000
        {"K", 1200, 500, 500, 700},  {"B", 2000, 500, 500, 1500}, {"", 2000, 500, 500, 1500},
        {"I", 2000, 500, 0, 2000},   {"I", 300, 500, 0, 300},     {"", 300, 500, 300, 0},
        {"K", 500, 500, 500, 0}, // equal to the approved amount: all by payroll
    };
    for (const Caso &c : casos) {
        // Names each failure by code and debt, e.g. "K 2000"; the empty code shows as " 2000".
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.deuda));
        const TRepartoDeuda r = RepartirDeuda(Currency::DesdeEntero(c.deuda),
                                              Currency::DesdeEntero(c.aprobado), c.codigo);
        EXPECT_EQ(r.haberes, Currency::DesdeEntero(c.haberes));
        EXPECT_EQ(r.debitoAutomatico, Currency::DesdeEntero(c.debito));
    }
    // Exact in cents.
    const TRepartoDeuda r = RepartirDeuda(*Currency::DesdeTexto("1500.10"),
                                          *Currency::DesdeTexto("500.05"), QStringLiteral("K"));
    EXPECT_EQ(r.haberes.Texto(2), QStringLiteral("500.05"));
    EXPECT_EQ(r.debitoAutomatico.Texto(2), QStringLiteral("1000.00"));
}

TEST(OpcionesReporte, CorteAlUltimoDiaDelMesYDependenciaObligatoria)
{
    // The cut is the month's last day: February 2012 gives the 29th, February 2013 the 28th.
    TOpcionesReporteSocios o;
    for (auto [mes, anio, corte] :
         {std::tuple{2, 2012, QDate(2012, 2, 29)}, std::tuple{2, 2013, QDate(2013, 2, 28)},
          std::tuple{12, 2100, QDate(2100, 12, 31)}, std::tuple{4, 2000, QDate(2000, 4, 30)}}) {
        o.mes = mes;
        o.anio = anio;
        EXPECT_EQ(o.FechaCorte(), corte);
    }
    // Default options pass the check with a null message.
    EXPECT_EQ(o.Verificar(), QString());
    o.filtrarDependencia = true;
    EXPECT_EQ(o.Verificar(), QStringLiteral("Debe seleccionar una dependencia"));
    o.dependencia = QStringLiteral("Legislatura de la Ciudad");
    EXPECT_EQ(o.Verificar(), QString());
    // Debt columns are written only with the debt filter.
    o.Marcar(TColumnaReporte::DeudaHaberes);
    EXPECT_FALSE(o.Escribe(TColumnaReporte::DeudaHaberes));
    o.conDeuda = true;
    EXPECT_TRUE(o.Escribe(TColumnaReporte::DeudaHaberes));
}

TEST_F(ReportesSociosTest, TodasLasColumnasConDeudaAFebrero2012)
{
    // With the debt filter there are four heading rows, so members start at row 5 and the 31
    // columns end at AE.
    Padron();
    const TCeldasMemoria c = Generar(Todas());
    // The heading rows: the employer, the debt's month, an empty row, the headers.
    EXPECT_EQ(c.Celda(1, 1), QStringLiteral("\"DEPENDENCIA: TODAS\""));
    EXPECT_EQ(c.Celda(2, 1), QStringLiteral("\"DEUDA A Febrero/2012\""));
    EXPECT_EQ(c.Celda(3, 1), QString());
    EXPECT_EQ(c.Celda(4, 1), QStringLiteral("\"ID ANALITICA\""));
    EXPECT_EQ(c.Celda(4, 31), QStringLiteral("\"DEUDA CONTABLE\""));
    // ACOSTA (K), BENITEZ and DIAZ (I): accrued 2000, book 2500 (the March instalment was
    // booked in October), split 500/1000, 500/1500 and 0/2000.
    const auto deudas = [&](int fila) {
        // The surname and the four debt columns 28 to 31: accrued, payroll, automatic debit and
        // book debt.
        return QStringList{c.Celda(fila, 2), c.Celda(fila, 28), c.Celda(fila, 29),
                           c.Celda(fila, 30), c.Celda(fila, 31)};
    };
    EXPECT_EQ(deudas(5), (QStringList{"\"ACOSTA\"", "importe 2000.00", "importe 500.00",
                                      "importe 1000.00", "importe 2500.00"}));
    EXPECT_EQ(deudas(6), (QStringList{"\"BENITEZ\"", "importe 2000.00", "importe 500.00",
                                      "importe 1500.00", "importe 2500.00"}));
    CompararConGolden(c.Volcar(), QStringLiteral("todas_con_deuda.txt"));
}

TEST_F(ReportesSociosTest, LasDeudasSiguenLasReglasDeAmbasConsultas)
{
    Padron();
    // With three columns marked, the surname is column 1 and the two debts columns 2 and 3.
    TOpcionesReporteSocios o;
    o.Marcar(TColumnaReporte::Apellido);
    o.Marcar(TColumnaReporte::DeudaDevengada);
    o.Marcar(TColumnaReporte::DeudaContable);
    o.conDeuda = true;
    o.mes = 2;
    o.anio = 2012;
    const TCeldasMemoria c = Generar(o);
    std::map<QString, QPair<QString, QString>> deudas;
    // Member rows are those whose first cell is quoted text not starting with TOTAL; each maps the
    // quoted surname to its accrued and book debt.
    for (int f = 5; f <= c.UltimaFila(); ++f)
        if (c.Celda(f, 1).startsWith(u'"') && !c.Celda(f, 1).startsWith(QLatin1String("\"TOTAL")))
            deudas[c.Celda(f, 1)] = {c.Celda(f, 2), c.Celda(f, 3)};
    // A credit is no book debt; the accrued sum keeps its sign.
    EXPECT_EQ(deudas["\"GOMEZ\""], qMakePair(QString("importe -200.00"), QString("importe 0.00")));
    EXPECT_EQ(deudas["\"IBAÑEZ\""],
              qMakePair(QString("importe 660.00"), QString("importe 690.00")));
    EXPECT_EQ(deudas["\"CASTRO\""], qMakePair(QString("importe 0.00"), QString("importe 0.00")));
    EXPECT_EQ(deudas.count("\"HERRERA\""), 0u) << "listado sólo con socios activos";
    // The totals of each employer and the general ones, in cents.
    CompararConGolden(c.Volcar(), QStringLiteral("deudas.txt"));
}

TEST_F(ReportesSociosTest, SoloSociosConDeudaDejaFueraAlQueNoDebe)
{
    Padron();
    TOpcionesReporteSocios o;
    o.Marcar(TColumnaReporte::Apellido);
    o.Marcar(TColumnaReporte::DeudaDevengada);
    o.Marcar(TColumnaReporte::DeudaContable);
    o.conDeuda = true;
    o.soloConDeuda = true;
    o.mes = 2;
    o.anio = 2012;
    const TCeldasMemoria c = Generar(o);
    // CASTRO owes nothing: the employer's last member is BENITEZ and the totals follow him.
    EXPECT_EQ(c.Celda(6, 1), QStringLiteral("\"BENITEZ\""));
    // CASTRO's absence moves the employer's total up; row 8 holds it right after BENITEZ at row 6.
    EXPECT_EQ(c.Celda(8, 1), QStringLiteral("\"TOTAL DEPENDENCIA (DEVENGADA):\""));
    for (const auto &[pos, valor] : c.celdas)
        EXPECT_NE(valor, QStringLiteral("\"CASTRO\""));
    CompararConGolden(c.Volcar(), QStringLiteral("solo_con_deuda.txt"));

    // A debt whose column is not listed counts as none: without the book column, a member
    // whose accrued debt is zero goes even if he has a book debt.
    bd->Ejecutar("update asientos set f_aplicacion = '2012-03-31' where id_analitica = "
                 "'00100022'");
    // Marcar with false unmarks the book column.
    o.Marcar(TColumnaReporte::DeudaContable, false);
    const TCeldasMemoria sinContable = Generar(o);
    for (const auto &[pos, valor] : sinContable.celdas)
        EXPECT_NE(valor, QStringLiteral("\"FLORES\""));
    o.Marcar(TColumnaReporte::DeudaContable, true);
    bool flores = false;
    // Scans every value of a fresh listing, which has the book column again.
    for (const auto &[pos, valor] : Generar(o).celdas)
        flores = flores || valor == QStringLiteral("\"FLORES\"");
    EXPECT_TRUE(flores) << "su deuda contable lo deja en el listado";
}

TEST_F(ReportesSociosTest, UnaDependenciaConLosSociosDeBajaSinDeuda)
{
    // Active and former members of one employer, chosen by name; HERRERA can now appear, with the
    // debt columns beside her row.
    Padron();
    TOpcionesReporteSocios o;
    o.Marcar(TColumnaReporte::IdAnalitica);
    o.Marcar(TColumnaReporte::Apellido);
    o.Marcar(TColumnaReporte::FechaBaja);
    o.Marcar(TColumnaReporte::DeudaDevengada);
    o.Marcar(TColumnaReporte::DeudaHaberes);
    o.Marcar(TColumnaReporte::DeudaDebitoAutomatico);
    o.Marcar(TColumnaReporte::DeudaContable);
    o.soloActivos = false;
    o.filtrarDependencia = true;
    o.dependencia = QStringLiteral("Legislatura de la Ciudad");
    o.conDeuda = true;
    o.mes = 2;
    o.anio = 2012;
    const TCeldasMemoria c = Generar(o);
    // The employer's name as given in the options heads the sheet.
    EXPECT_EQ(c.Celda(1, 1), QStringLiteral("\"DEPENDENCIA: Legislatura de la Ciudad\""));
    CompararConGolden(c.Volcar(), QStringLiteral("dependencia_con_bajas.txt"));
}

TEST_F(ReportesSociosTest, SinDeudaNiSociosSoloLosEncabezados)
{
    Padron();
    TOpcionesReporteSocios o;
    o.Marcar(TColumnaReporte::Apellido);
    o.Marcar(TColumnaReporte::DeudaContable); // not written without the debt filter
    o.Marcar(TColumnaReporte::Aprobado);
    o.filtrarDependencia = true;
    o.dependencia = QStringLiteral("Hospital de Clínicas");
    const TCeldasMemoria c = Generar(o);
    // The named employer has no members: only the heading and two headers remain.
    EXPECT_EQ(c.Volcar(), QStringLiteral("A1 \"DEPENDENCIA: Hospital de Clínicas\"\n"
                                         "A3 \"APELLIDO\"\n"
                                         "B3 \"APROBADO\"\n"));
    // Even a listing with no members removes its temporary tables.
    SinTablasTemporales();
}

TEST_F(ReportesSociosTest, LaLecturaPorTramosNoCambiaElListado)
{
    Padron();
    const QString entero = Generar(Todas()).Volcar();
    // Pages that end inside an employer, on its last member and on the very last member.
    for (int filas : {1, 2, 3, 7}) {
        SCOPED_TRACE(filas);
        // Reads of 1, 2, 3 and 7 of the seven members must give the same dump as one read of 500.
        EXPECT_EQ(Generar(Todas(), filas).Volcar(), entero);
    }
}

TEST_F(ReportesSociosTest, DetenidoEntreSociosNoDejaLibroNiTablas)
{
    // The callback gets (done, total) and a false return stops the listing between members.
    Padron();
    TReporteParametrizadoSocios reporte(*mutual);
    reporte.filasPorLectura = 2;
    std::vector<std::pair<int, int>> avances;
    auto alAvanzar = [&](int hechos, int total) {
        avances.emplace_back(hechos, total);
        // Returns false at the call with three done, so Generar returns false after the fourth
        // callback.
        return hechos < 3;
    };
    TCeldasMemoria c;
    EXPECT_FALSE(reporte.Generar(Todas(), c, alAvanzar));
    // One call before the first member and one after each, all with the total of seven active
    // members.
    EXPECT_EQ(avances, (std::vector<std::pair<int, int>>{{0, 7}, {1, 7}, {2, 7}, {3, 7}}));
    SinTablasTemporales();

    // The workbook stopped halfway leaves the file that was there as it was.
    const QString ruta = carpeta.filePath(QStringLiteral("socios.xlsx"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    // The workbook is stopped by the same callback; the old file keeps its bytes and the folder
    // holds no other file, hidden ones included.
    EXPECT_FALSE(reporte.GenerarLibro(Todas(), ruta, alAvanzar));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("anterior"));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("socios.xlsx")});
    // And the same connection lists again at once.
    EXPECT_EQ(Generar(Todas()).Celda(5, 2), QStringLiteral("\"ACOSTA\""));
}

TEST_F(ReportesSociosTest, UnaFallaDeLaBaseTerminaElReporteSinTablasTemporales)
{
    Padron();
    // Each progress call drops one of the listing's temporary tables.
    TReporteParametrizadoSocios reporte(*mutual);
    TCeldasMemoria c;
    // A debt table vanishes under the listing (as a lost connection takes them all).
    auto alAvanzar = [&](int, int) {
        bd->Ejecutar("drop temporary table if exists DEUDACONTABLETMP");
        return true;
    };
    // The listing must end with EMutualError and still remove the temporary tables that are left.
    EXPECT_THROW(reporte.Generar(Todas(), c, alAvanzar), EMutualError);
    SinTablasTemporales();
}

namespace {

// Extracts one part of the .xlsx with unzip -p to standard output, waiting at most 30 seconds; if
// unzip is missing or fails, the output is empty and the XML readers find no elements.
QByteArray Parte(const QString &xlsx, const QString &parte)
{
    QProcess p;
    p.start("unzip", {"-p", xlsx, parte});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

} // namespace

TEST_F(ReportesSociosTest, ElLibroLeidoDelArchivo)
{
    Padron();
    const QString ruta = carpeta.filePath(QStringLiteral("socios.xlsx"));
    TReporteParametrizadoSocios reporte(*mutual);
    // Writes the real workbook for all columns with the debt filter at February 2012, to read its
    // parts back.
    ASSERT_TRUE(reporte.GenerarLibro(Todas(), ruta));

    QStringList hojas;
    // Each sheet element of the workbook part gives its name, in the order listed.
    QXmlStreamReader libro(Parte(ruta, "xl/workbook.xml"));
    while (!libro.atEnd())
        if (libro.readNext() == QXmlStreamReader::StartElement && libro.name() == u"sheet")
            hojas << libro.attributes().value("name").toString();
    EXPECT_EQ(hojas, (QStringList{"Hoja1", "Hoja2", "Hoja3"}));

    // Cells of the first sheet: inline texts, numbers, and the style of each.
    std::map<QString, std::pair<QString, int>> celdas; // ref -> value, style
    QXmlStreamReader hoja(Parte(ruta, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!hoja.atEnd()) {
        if (hoja.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (hoja.name() == u"c") {
            // A c element opens a cell; its v value or t inline text is read next and stored under
            // the last reference seen.
            ref = hoja.attributes().value("r").toString();
            celdas[ref].second = hoja.attributes().value("s").toInt();
        } else if (hoja.name() == u"v" || hoja.name() == u"t") {
            celdas[ref].first = hoja.readElementText();
        }
    }
    // Index i holds the number format code of style i, the order of xf elements in cellXfs.
    std::vector<QString> formatos; // per style: its number format code
    std::map<int, QString> codigos;
    QXmlStreamReader estilos(Parte(ruta, "xl/styles.xml"));
    // Only xf elements inside cellXfs count; those of other lists such as cellStyleXfs are
    // skipped.
    bool enXfs = false;
    while (!estilos.atEnd()) {
        const auto t = estilos.readNext();
        if (t == QXmlStreamReader::EndElement && estilos.name() == u"cellXfs")
            enXfs = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        // Custom formats are collected by numFmtId; a built-in id with no numFmt entry maps to an
        // empty code through operator[].
        if (estilos.name() == u"numFmt")
            codigos[estilos.attributes().value("numFmtId").toInt()] =
                estilos.attributes().value("formatCode").toString();
        else if (estilos.name() == u"cellXfs")
            enXfs = true;
        else if (enXfs && estilos.name() == u"xf")
            formatos.push_back(codigos[estilos.attributes().value("numFmtId").toInt()]);
    }
    // The format code of a cell's style, or empty when the style index is past the collected list.
    auto formato = [&](const QString &r) {
        const int s = celdas[r].second;
        return s < int(formatos.size()) ? formatos[size_t(s)] : QString();
    };
    EXPECT_EQ(celdas["A1"].first, QStringLiteral("DEPENDENCIA: TODAS"));
    EXPECT_EQ(celdas["A2"].first, QStringLiteral("DEUDA A Febrero/2012"));
    // The empty third row has no cell element at all.
    EXPECT_EQ(celdas.count("A3"), 0u);
    EXPECT_EQ(celdas["AB4"].first, QStringLiteral("DEUDA DEVENGADA"));
    EXPECT_EQ(celdas["B5"].first, QStringLiteral("ACOSTA"));
    // Birth date 20/05/1970 as a date cell.
    EXPECT_EQ(celdas["F5"].first, QString::number(QDate(1899, 12, 30).daysTo(QDate(1970, 5, 20))));
    EXPECT_EQ(formato("F5"), QStringLiteral("dd/mm/yyyy"));
    // Amounts as numbers with two decimals.
    EXPECT_EQ(celdas["AA5"].first, QStringLiteral("500"));
    EXPECT_EQ(celdas["AC5"].first, QStringLiteral("500"));
    EXPECT_EQ(celdas["AD5"].first, QStringLiteral("1000"));
    EXPECT_EQ(formato("AD5"), QStringLiteral("0.00"));
}

// ---- the complete member report ----

class ReporteCompletoTest : public ReportesSociosTest
{
protected:
    // Also writes an INI file into the test folder with an accounting section of branch and
    // description, lines ending in CRLF.
    void SetUp() override
    {
        ReportesSociosTest::SetUp();
        QFile ini(carpeta.filePath(QStringLiteral("ORBELIA.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Contabilidad]\r\nSucursal=0001\r\nDescripcion=Asociación Mutual "
                  "Orbelia - Casa Central\r\n");
    }
    // Fills the columns that Socio leaves out, clears fecha_baja and adds two presented forms and
    // two discounts, 90.00 and 1234.56.
    void Completo(const QString &codigo)
    {
        Socio({codigo, QStringLiteral("GONZÁLEZ"), QStringLiteral("MARÍA INÉS")});
        bd->Ejecutar(
            QStringLiteral("update socios set id_tipo_empleado = '001001', id_tipo_socio = "
                           "'001002', id_motivo_alta = '001002', dia_cobro = 6, tipo_cuenta_banco "
                           "= 1, debito_autorizado = 1, nivel_anterior = 2, fecha_baja = NULL "
                           "where id_analitica = %1")
                .arg(mutual->Q(codigo)));
        for (const char *f : {"001001", "001002"})
            bd->Ejecutar(QStringLiteral("insert into formularios_socios (id_formulario, "
                                        "id_socio) values ('%1', %2)")
                             .arg(QLatin1String(f), mutual->Q(codigo)));
        bd->Ejecutar(QStringLiteral("insert into descuentos_socio (id_socio, id_descuento, "
                                    "importe) values (%1, '001001', 90.00), (%1, '001002', "
                                    "1234.56)")
                         .arg(mutual->Q(codigo)));
    }
};

TEST_F(ReporteCompletoTest, DosHojasConTodosLosDatosDelSocio)
{
    Completo(QStringLiteral("00100031"));
    TReporteCompletoSocio r(*mutual, QStringLiteral("00100031"));
    // Set before Cargar, so the composed document is built with that moment.
    r.momento = QDateTime(QDate(2012, 3, 1), QTime(9, 30, 5));
    r.Cargar();
    // The two forms inserted, given by their descriptions.
    EXPECT_EQ(r.Formularios(), (QStringList{"Autorización de débito", "Solicitud de ingreso"}));
    ASSERT_EQ(r.Descuentos().size(), 2u);
    EXPECT_EQ(r.Descuentos()[1].descripcion, QStringLiteral("Sindicato"));
    // The discount amount comes back as the text "1234.56", cents kept.
    EXPECT_EQ(r.Descuentos()[1].importe, QStringLiteral("1234.56"));
    const TDocumento doc = r.Informe().Componer();
    ASSERT_EQ(doc.paginas.size(), 2u);
    EXPECT_EQ(doc.papel.nombre, QStringLiteral("A4"));
    CompararConGolden(doc.Volcar(), QStringLiteral("reporte_completo.txt"));

    // The preview goes through the program's report output.
    TSalidaMemoria memoria;
    // While instalada lives, the preview is expected to arrive in memoria, one document with both
    // pages.
    TSalidaInstalada instalada(memoria);
    r.VistaPrevia(nullptr);
    ASSERT_EQ(memoria.previstos.size(), 1u);
    EXPECT_EQ(memoria.previstos[0].paginas.size(), 2u);
}

TEST_F(ReporteCompletoTest, ElMapaDeValores)
{
    struct Caso
    {
        // Each case writes a raw SQL value into one column and reads one field; "Sexo" and "SEXO"
        // give the same result.
        const char *columna, *valor, *campo, *esperado;
    } casos[] = {
        {"sexo", "'F'", "Sexo", "Femenino"},
        {"sexo", "'M'", "SEXO", "Masculino"},
        {"sexo", "'X'", "Sexo", "[No indicado]"},
        {"sexo", "NULL", "Sexo", "[No indicado]"},
        {"tipo_cuenta_banco", "1", "TipoCuentaBanco", "Caja de Ahorro"},
        {"tipo_cuenta_banco", "2", "TipoCuentaBanco", "Cuenta Corriente"},
        {"tipo_cuenta_banco", "0", "TipoCuentaBanco", "[Ninguna]"},
        {"tipo_cuenta_banco", "NULL", "TipoCuentaBanco", "[Ninguna]"},
        {"tipo_cuenta_banco", "3", "TipoCuentaBanco", ""},
        {"cuil", "'27201112223'", "CUIL", "27-20111222-3"},
        {"cuil", "'2720111222'", "CUIL", "2720111222"}, // cannot be formatted: as stored
        {"cobra_adelanto", "1", "CobraAdelantoSueldo", "Si"},
        {"cobra_adelanto", "0", "CobraAdelantoSueldo", "No"},
        {"fecha_nacimiento", "'1970-05-20'", "FechaNacimiento", "20/05/1970"},
        {"aprobado", "1234.50", "AprobadoPrestamos", "1234.50"},
    };
    Socio({QStringLiteral("00100032"), QStringLiteral("PEREZ"), QStringLiteral("JUAN")});
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " = " + c.valor);
        // Every case updates the same member, so only the column named changes between cases.
        bd->Ejecutar(QStringLiteral("update socios set %1 = %2 where id_analitica = '00100032'")
                         .arg(QLatin1String(c.columna), QLatin1String(c.valor)));
        // A fresh report per case, loaded again from the database.
        TReporteCompletoSocio r(*mutual, QStringLiteral("00100032"));
        r.Cargar();
        EXPECT_EQ(r.Campo(QLatin1String(c.campo)), QString::fromUtf8(c.esperado));
        // The TIPOCUENTABANCO key is in the value map for every bank-account type but 3, whose
        // field reads empty.
        if (QLatin1String(c.columna) == QLatin1String("tipo_cuenta_banco"))
            EXPECT_EQ(r.Valores().contains(QStringLiteral("TIPOCUENTABANCO")),
                      QLatin1String(c.valor) != QLatin1String("3"));
    }
}

TEST_F(ReporteCompletoTest, SinCBUNoHayRegionCBUYSinSocioLosDatosVacios)
{
    // Collects the texts of every page in order; std::get_if skips elements that are not texts.
    auto textos = [](const TDocumento &doc) {
        QStringList t;
        for (const TPagina &p : doc.paginas)
            for (const TElemento &e : p.elementos)
                if (auto *x = std::get_if<TTexto>(&e))
                    t << x->texto;
        return t;
    };
    Completo(QStringLiteral("00100033"));
    // A NULL and an empty block both count as no CBU.
    bd->Ejecutar("update socios set cbu1 = NULL, cbu2 = '' where id_analitica = '00100033'");
    TReporteCompletoSocio r(*mutual, QStringLiteral("00100033"));
    r.Cargar();
    EXPECT_FALSE(r.TieneCBU());
    const QStringList sinCbu = textos(r.Informe().Componer());
    EXPECT_FALSE(sinCbu.contains(QStringLiteral("CBU:")));
    EXPECT_TRUE(sinCbu.contains(QStringLiteral("Formularios Presentados:")));

    // Only the second block is enough for the region.
    bd->Ejecutar("update socios set cbu2 = '20000001234567' where id_analitica = '00100033'");
    // Cargar on the same report reads the member again, now with a second block only.
    r.Cargar();
    EXPECT_TRUE(r.TieneCBU());
    EXPECT_TRUE(textos(r.Informe().Componer()).contains(QStringLiteral("CBU:")));

    // A code with no member loads an empty value map, yet the document still has two pages with
    // its labels and no CBU region.
    TReporteCompletoSocio nadie(*mutual, QStringLiteral("00199999"));
    nadie.Cargar();
    EXPECT_TRUE(nadie.Valores().isEmpty());
    const TDocumento doc = nadie.Informe().Componer();
    EXPECT_EQ(doc.paginas.size(), 2u);
    const QStringList t = textos(doc);
    EXPECT_TRUE(t.contains(QStringLiteral("Apellido:")));
    EXPECT_TRUE(t.contains(QStringLiteral("DESCUENTOS")));
    EXPECT_FALSE(t.contains(QStringLiteral("CBU:")));
}
