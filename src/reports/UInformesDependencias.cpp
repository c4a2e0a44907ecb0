/*
 * Builds the employer-level reports and export files over one CMutual connection.
 * TServicioInformesDependencias assembles SQL from configured definitions and returns record sets.
 * The per-item charge and credit listings stage partial sums in a temporary table guarded by
 * TTablaTemporal and then re-sum them. TListadoActividadPorDependencia writes either listing to a
 * workbook. TListadoPrestacionesDescontadas first loads its items and header texts in Preparar,
 * then lays out a printed report from them in Informe. ArchivoGarrahan and ArchivoLegislatura
 * format fixed-width Latin-1 lines ending in CRLF. TExportacionArchivos::Exportar queries one
 * month and writes the chosen file whole through QSaveFile.
 */
#include "reports/UInformesDependencias.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "platform/UPlanilla.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

using namespace Informes;

namespace {

// Drops the operation's temporary table before and after it, also when a step fails.
class TTablaTemporal
{
public:
    // Dropping on construction clears a table of the same name left earlier on the connection
    // before the caller creates it.
    TTablaTemporal(CMutual &m, QString nombre) : m_m(m), m_nombre(std::move(nombre)) { Borrar(); }
    ~TTablaTemporal()
    {
        try {
            // An exception leaving a destructor during unwinding would terminate the program, so
            // the drop's own failure is swallowed.
            Borrar();
        } catch (...) {
            // The failure that left the scope is the one to report.
        }
    }
    TTablaTemporal(const TTablaTemporal &) = delete;
    TTablaTemporal &operator=(const TTablaTemporal &) = delete;

private:
    // The name is concatenated unquoted, so only the fixed literal names below are passed.
    void Borrar() { m_m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + m_nombre); }
    CMutual &m_m;
    QString m_nombre;
};

Currency ImporteDe(const cRecSet *r, const QString &columna)
{
    const QString texto = Valor(r, columna);
    // An empty value, such as a SUM over no rows, reads as zero; text that does not parse throws,
    // naming the column and the text.
    if (texto.isEmpty())
        return {};
    const auto v = Currency::DesdeTexto(texto);
    if (!v)
        throw EMutualError(QStringLiteral("Importe inválido en %1: '%2'").arg(columna, texto));
    return *v;
}

QString Lista(CMutual &m, const QStringList &valores)
{
    QStringList q;
    for (const QString &v : valores)
        q << m.Q(v);
    return q.join(QLatin1Char(','));
}

// Fixed-width amount of the employers' files: "0.00", blanks on the left to 14 characters.
QString R(Currency c)
{
    return Rellenar(FormatearImporte(true, c), 14, QLatin1Char(' '), true);
}

// Every exported line ends in CR LF.
const QByteArray kFinLinea = QByteArrayLiteral("\r\n");

} // namespace

// ---- service ----

QString TServicioInformesDependencias::CondDependencias(const QStringList &ids) const
{
    // No employer chosen selects nothing (an empty "in ()" is not SQL).
    if (ids.isEmpty())
        return QStringLiteral(" 0 ");
    // For example {"3","7"} gives " d.id_analitica in (" followed by both values quoted and
    // comma-joined.
    return QStringLiteral(" d.id_analitica in (") + Lista(m, ids) + QStringLiteral(") ");
}

Currency TServicioInformesDependencias::SaldoDependencias(const QStringList &ids,
                                                          const QDate &fecha)
{
    // Debits minus credits on the loan-debt account, for members without a leaving date belonging
    // to the chosen employers, over vouchers in force up to fecha.
    auto r = m.Consultar(
        QStringLiteral("select sum(if(a.debe_haber='D',a.importe,-a.importe)) as saldo from "
                       "socios s join asientos a on (s.id_analitica=a.id_analitica) join "
                       "comprobantes c on (a.comprob_origen=c.id_comprob) join dependen d on "
                       "(s.iddependencia=d.id_analitica) where ") +
        m.CondFechaHasta(QStringLiteral("c.fecha_contable"), fecha) +
        QStringLiteral("and a.id_tipo_analitica=") +
        m.Q(m.Definicion(QStringLiteral("TANA_SOCIO"))) + QStringLiteral(" and ") +
        m.CondVigente(QStringLiteral("c")) +
        QStringLiteral(" and (s.fecha_baja is null) and a.id_cuenta_contable=") +
        m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO"))) + QStringLiteral(" and ") +
        CondDependencias(ids));
    // No row, or a NULL sum, gives zero.
    return r ? ImporteDe(r.get(), QStringLiteral("saldo")) : Currency();
}

QStringList TServicioInformesDependencias::CuentasPlanes()
{
    QStringList cuentas;
    auto r = m.Consultar(QStringLiteral(
        "select distinct id_cuenta_contable from planes where tipo='P' and "
        "obtencion_descuento='X' and codigo_prestacion <> '' and codigo_prestacion is not null "
        "and id_cuenta_contable is not null"));
    // The record set is a linked chain walked through Siguiente until null.
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        cuentas << Valor(f, QStringLiteral("id_cuenta_contable"));
    return cuentas;
}

PRecSet TServicioInformesDependencias::ListarCargosPorItem(const QStringList &ids,
                                                           const QDate &desde, const QDate &hasta)
{
    // The employer condition and the date-range builder are made once and shared by the three
    // inserts; the builder returns its condition already surrounded by "and" and a trailing blank.
    const QString e = CondDependencias(ids);
    const auto f = [&](const QString &campo) {
        return QStringLiteral("and ") + m.CondFechaDesde(campo, desde) + QStringLiteral(" and ") +
               m.CondFechaHasta(campo, hasta) + QLatin1Char(' ');
    };
    const QString tanaSocio = m.Q(m.Definicion(QStringLiteral("TANA_SOCIO")));
    const QString deuda = m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO")));
    const QStringList cuentas = CuentasPlanes();
    // Without collected benefits no account is one: "1" would sum every account.
    const QString p = cuentas.isEmpty() ? QStringLiteral("0")
                                        : QStringLiteral("a.id_cuenta_contable in (") +
                                              Lista(m, cuentas) + QLatin1Char(')');

    // The guard is declared before the CREATE, so the table is dropped on every exit; the returned
    // record set is built before locals are destroyed at return.
    TTablaTemporal tabla(m, QStringLiteral("CARGOSPORITEMTMP"));
    // Typed up front: an item description longer than the first statement's would not fit.
    m.Ejecutar(QStringLiteral("create temporary table CARGOSPORITEMTMP (dependencia "
                              "varchar(100), descripcion varchar(100), importe decimal(14,2)) "
                              "ENGINE=InnoDB"));
    // Loan disbursements (TCOM_ODINERO): debt lines on their own instalment, dated by
    // fecha_contable and summed per employer and plan.
    m.Ejecutar(QStringLiteral("insert into CARGOSPORITEMTMP select d.descripcion as "
                              "dependencia, p.descripcion, sum(a.importe) as importe from "
                              "asientos a join comprobantes c on (a.comprob_origen=c.id_comprob) "
                              "join planes p on (c.id_plan=p.idplan) join socios s on "
                              "(a.id_analitica=s.id_analitica) join dependen d on "
                              "(s.iddependencia=d.id_analitica) where ") +
               m.CondVigente(QStringLiteral("c")) + QStringLiteral(" and a.id_cuenta_contable=") +
               deuda + QStringLiteral(" and a.id_tipo_analitica=") + tanaSocio +
               QStringLiteral(" and a.apl_comprob=a.comprob_derivado and a.apl_cuota=a.cuota and "
                              "c.id_tipo_comprob=") +
               m.Q(m.Definicion(QStringLiteral("TCOM_ODINERO"))) + QLatin1Char(' ') +
               f(QStringLiteral("c.fecha_contable")) + QStringLiteral("and ") + e +
               QStringLiteral(" group by d.descripcion, p.descripcion"));
    // Fixed benefits charged through the monthly closing (TCOM_CMENSUAL): dated by f_aplicacion,
    // with the plan taken from the derived voucher c1.
    m.Ejecutar(QStringLiteral("insert into CARGOSPORITEMTMP select d.descripcion as "
                              "dependencia, p.descripcion, sum(a.importe) from asientos a join "
                              "comprobantes c1 on (a.comprob_derivado=c1.id_comprob) join "
                              "comprobantes c2 on (a.comprob_origen=c2.id_comprob) join planes p "
                              "on (c1.id_plan=p.idplan) join socios s on "
                              "(a.id_analitica=s.id_analitica) join dependen d on "
                              "(s.iddependencia=d.id_analitica) where ") +
               m.CondVigente(QStringLiteral("c2")) + QStringLiteral(" and a.id_cuenta_contable=") +
               deuda + QStringLiteral(" and a.id_tipo_analitica=") + tanaSocio +
               QStringLiteral(" and c1.id_tipo_comprob=") +
               m.Q(m.Definicion(QStringLiteral("TCOM_PRESTFIJA"))) +
               QStringLiteral(" and c2.id_tipo_comprob=") +
               m.Q(m.Definicion(QStringLiteral("TCOM_CMENSUAL"))) + QLatin1Char(' ') +
               f(QStringLiteral("a.f_aplicacion")) + QStringLiteral("and ") + e +
               QStringLiteral(" group by d.descripcion, p.descripcion"));
    // Collections on the plan accounts, summed per employer and account description.
    m.Ejecutar(
        QStringLiteral("insert into CARGOSPORITEMTMP select d.descripcion as "
                       "dependencia, cc.descripcion, sum(a.importe) from asientos a join "
                       "comprobantes c on (a.comprob_origen=c.id_comprob) join "
                       "cuentas_contables cc on (a.id_cuenta_contable=cc.id_cuenta_contable) "
                       "join socios s on (a.id_analitica=s.id_analitica) join dependen d on "
                       "(s.iddependencia=d.id_analitica) where ") +
        m.CondVigente(QStringLiteral("c")) + QStringLiteral(" and ") + p +
        QStringLiteral(" and a.id_tipo_analitica=") + tanaSocio +
        QStringLiteral(" and a.apl_comprob=a.comprob_derivado and a.apl_cuota=a.cuota and "
                       "c.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_COBRANZA"))) + QLatin1Char(' ') +
        f(QStringLiteral("c.fecha_contable")) + QStringLiteral("and ") + e +
        QStringLiteral(" group by d.descripcion, cc.descripcion"));
    // The same employer and description can come from more than one insert, hence the second sum.
    return m.Consultar(QStringLiteral("select dependencia, descripcion, sum(importe) as importe "
                                      "from CARGOSPORITEMTMP group by dependencia, descripcion "
                                      "order by dependencia, descripcion"));
}

PRecSet TServicioInformesDependencias::ListarCreditosPorItem(const QStringList &ids,
                                                             const QDate &desde, const QDate &hasta)
{
    const QString e = CondDependencias(ids);
    const auto f = [&](const QString &campo) {
        return QStringLiteral("and ") + m.CondFechaDesde(campo, desde) + QStringLiteral(" and ") +
               m.CondFechaHasta(campo, hasta) + QLatin1Char(' ');
    };
    // Two defined accounts are always present, so the "in" list below is never empty.
    QStringList cuentas = {m.Definicion(QStringLiteral("CC_ACOBSOCIOS")),
                           m.Definicion(QStringLiteral("CC_CARGANTCOB"))};
    cuentas << CuentasPlanes();
    const QString s =
        QStringLiteral("a.id_cuenta_contable in (") + Lista(m, cuentas) + QLatin1Char(')');
    const QString bonificaciones = Lista(
        m, {m.Definicion(QStringLiteral("CC_BONIF")), m.Definicion(QStringLiteral("CC_BONIFPP"))});

    TTablaTemporal tabla(m, QStringLiteral("CREDITOSPORITEMTMP"));
    m.Ejecutar(QStringLiteral("create temporary table CREDITOSPORITEMTMP (dependencia "
                              "varchar(100), descripcion varchar(100), importe decimal(14,2)) "
                              "ENGINE=InnoDB"));
    // Payment lines marked 'FP' of one voucher type, skipping the two bonus accounts; the member
    // comes from the voucher's analytic, not the line's.
    const auto mediosDePago = [&](const QString &tipo) {
        m.Ejecutar(QStringLiteral("insert into CREDITOSPORITEMTMP select d.descripcion as "
                                  "dependencia, cc.descripcion, sum(a.importe) as importe from "
                                  "asientos a join comprobantes c on "
                                  "(a.comprob_origen=c.id_comprob) join cuentas_contables cc on "
                                  "(a.id_cuenta_contable=cc.id_cuenta_contable) join socios s on "
                                  "(c.id_analitica=s.id_analitica) join dependen d on "
                                  "(s.iddependencia=d.id_analitica) where c.id_tipo_comprob=") +
                   m.Q(m.Definicion(tipo)) + QStringLiteral(" and a.detalle_impresion='FP' ") +
                   f(QStringLiteral("c.fecha_contable")) +
                   QStringLiteral("and a.id_cuenta_contable not in (") + bonificaciones +
                   QStringLiteral(") and ") + m.CondVigente(QStringLiteral("c")) +
                   QStringLiteral(" and ") + e +
                   QStringLiteral(" group by d.descripcion, cc.descripcion"));
    };
    // Runs the same insert for receipts and then for payment orders.
    mediosDePago(QStringLiteral("TCOM_RECIBO"));
    mediosDePago(QStringLiteral("TCOM_PAGOORD"));
    // Collection lines are labelled by the voucher's analytic type: bank or employer; any other
    // type gets a NULL description.
    m.Ejecutar(QStringLiteral("insert into CREDITOSPORITEMTMP select d.descripcion, case when "
                              "c.id_tipo_analitica=") +
               m.Q(m.Definicion(QStringLiteral("TANA_BANCO"))) +
               QStringLiteral(" then 'Débito bancario' when c.id_tipo_analitica=") +
               m.Q(m.Definicion(QStringLiteral("TANA_DEPENDENCIA"))) +
               QStringLiteral(" then 'Ret. haberes' end as descripcion, sum(a.importe) from "
                              "asientos a join comprobantes c on "
                              "(a.comprob_origen=c.id_comprob) join socios s on "
                              "(a.id_analitica=s.id_analitica) join dependen d on "
                              "(s.iddependencia=d.id_analitica) where c.id_tipo_comprob=") +
               m.Q(m.Definicion(QStringLiteral("TCOM_COBRANZA"))) + QLatin1Char(' ') +
               f(QStringLiteral("c.fecha_contable")) + QStringLiteral("and ") + s +
               QStringLiteral(" and a.comprob_origen=a.comprob_derivado and ") +
               m.CondVigente(QStringLiteral("c")) + QStringLiteral(" and ") + e +
               QStringLiteral(" group by d.descripcion, c.id_tipo_analitica"));
    // Two account descriptions are renamed, and grouping by the output column merges renamed rows
    // with any rows already carrying that name.
    return m.Consultar(
        QStringLiteral("select dependencia, case when descripcion='Valores a Entregar' then "
                       "'Canc. para renovación' when descripcion='Cheques en Cartera' then "
                       "'Cheque' else descripcion end as descripcion, sum(importe) as importe "
                       "from CREDITOSPORITEMTMP group by dependencia, 2 order by dependencia, 2"));
}

PRecSet TServicioInformesDependencias::ListarPlanesPorObtencion(const QString &codigo)
{
    // The left join keeps plans with no matching provider, whose descrip_proveedor comes back
    // null.
    return m.Consultar(QStringLiteral("select p.idplan, p.descripcion, pr.descripcion as "
                                      "descrip_proveedor from planes p left join proveedores pr "
                                      "on (p.id_tipo_analitica=") +
                       m.Q(m.Definicion(QStringLiteral("TANA_PROV"))) +
                       QStringLiteral(" and p.id_analitica=pr.id_analitica) where p.tipo='P' and "
                                      "p.obtencion_descuento=") +
                       m.Q(codigo) + QStringLiteral(" order by p.descripcion"));
}

QString TServicioInformesDependencias::DescripcionPlan(const QString &idPlan)
{
    return m.ConsultarValor(QStringLiteral("select descripcion from planes where idplan=") +
                            m.Q(idPlan));
}

PRecSet TServicioInformesDependencias::ListarPrestacionesDescontadas(
    const QString &periodo, const QStringList &planes, const QStringList &dependencias, bool todas)
{
    // With todas there is no employer filter; otherwise an OR chain ending in " 0", so an empty
    // list selects nothing. For example {"5"} gives "((s.iddependencia=" plus '5' quoted plus ")
    // or  0)".
    QString deps = QStringLiteral("1");
    if (!todas) {
        deps = QStringLiteral("(");
        for (const QString &d : dependencias)
            deps += QStringLiteral("(s.iddependencia=") + m.Q(d) + QStringLiteral(") or ");
        deps += QStringLiteral(" 0)");
    }
    // Plans are always filtered the same way; an empty plan list selects nothing.
    QString pl = QStringLiteral("(");
    for (const QString &p : planes)
        pl += QStringLiteral("(p.idplan=") + m.Q(p) + QStringLiteral(") or ");
    pl += QStringLiteral(" 0)");
    return m.Consultar(QStringLiteral("select s.id_analitica, s.descripcion, p.descripcion as "
                                      "descrip_plan, pp.importe from socios s join "
                                      "planes_periodo pp on (pp.id_socio=s.id_analitica) join "
                                      "planes p on (pp.id_plan=p.idplan) where pp.periodo=") +
                       m.Q(periodo) + QStringLiteral(" and ") + deps + QStringLiteral(" and ") +
                       pl + QStringLiteral(" order by s.descripcion, p.descripcion"));
}

PRecSet TServicioInformesDependencias::ListarPagosGarrahan(const QDate &ultimo,
                                                           const QDate &primero)
{
    // What the members paid: the closing's lines (the debt carried to the next month and the
    // credit balance carried) move debt, they are no payment; nor is a line of an annulled
    // voucher.
    return m.Consultar(
        QStringLiteral("select LPAD(s.legajo, 6, '0') as legajo, a.f_aplicacion, a.importe, "
                       "a.id_analitica, s.apellido, s.nombre from socios s join asientos a on "
                       "(a.id_analitica=s.id_analitica) join comprobantes c on "
                       "(c.id_comprob=a.comprob_derivado) where s.iddependencia=") +
        m.Q(m.Definicion(QStringLiteral("DEP_GARRAHAN"))) +
        QStringLiteral(" and a.id_cuenta_contable=") +
        m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO"))) +
        QStringLiteral(" and a.id_tipo_analitica=") +
        m.Q(m.Definicion(QStringLiteral("TANA_SOCIO"))) +
        QStringLiteral(" and a.f_aplicacion >= '") + m.FechaSQL(primero) +
        QStringLiteral("' and a.f_aplicacion <= '") + m.FechaSQL(ultimo) +
        QStringLiteral("' and (s.codigo_cobranza is null) and a.debe_haber='H' and "
                       "c.id_tipo_comprob<>") +
        m.Q(m.Definicion(QStringLiteral("TCOM_CCOBRANZA"))) +
        QStringLiteral(" and (a.comprob_origen<>a.comprob_derivado or ") +
        m.CondVigente(QStringLiteral("c")) +
        QStringLiteral(") order by legajo, a.f_aplicacion, a.apl_cuota"));
}

PRecSet TServicioInformesDependencias::ListarDeudaLegislatura(const QDate &ultimo)
{
    // Nets the loan-debt lines of each member of the employer whose instalment's own line (e)
    // falls due by ultimo, skipping purged lines and members who have left; only nets above 10 are
    // returned.
    return m.Consultar(
        QStringLiteral("select a.id_analitica, sum(if(a.debe_haber='H', -a.importe, a.importe)) "
                       "as importe, LPAD(s.legajo, 5, '0') as legajo, s.aprobado, s.apellido, "
                       "s.nombre, s.codigo_cobranza from asientos a join comprobantes c on "
                       "(a.comprob_derivado=c.id_comprob) join socios s on "
                       "(a.id_analitica=s.id_analitica) join asientos e on "
                       "(a.id_tipo_analitica=e.id_tipo_analitica and "
                       "a.id_analitica=e.id_analitica and "
                       "a.id_cuenta_contable=e.id_cuenta_contable and "
                       "a.apl_comprob=e.apl_comprob and a.apl_cuota=e.apl_cuota and "
                       "e.apl_comprob=e.comprob_derivado and e.apl_cuota=e.cuota) join "
                       "comprobantes f on (a.apl_comprob=f.id_comprob) where "
                       "a.id_tipo_analitica=") +
        m.Q(m.Definicion(QStringLiteral("TANA_SOCIO"))) + QStringLiteral(" and s.iddependencia=") +
        m.Q(m.Definicion(QStringLiteral("DEP_LEGISLATURA"))) +
        QStringLiteral(" and a.id_cuenta_contable=") +
        m.Q(m.Definicion(QStringLiteral("CC_DPRESTAMO"))) +
        QStringLiteral(" and ((a.comprob_origen=a.comprob_derivado and ") +
        m.CondVigente(QStringLiteral("c")) +
        QStringLiteral(") or a.comprob_origen<>a.comprob_derivado) and c.id_tipo_comprob<>") +
        m.Q(m.Definicion(QStringLiteral("TCOM_CCOBRANZA"))) + QStringLiteral(" and ") +
        m.CondBooleana(QStringLiteral("a.depurado"), false) +
        QStringLiteral(" and s.fecha_baja is null and e.f_aplicacion <= '") + m.FechaSQL(ultimo) +
        QStringLiteral("' group by a.id_analitica having importe > 10 order by s.apellido, "
                       "s.nombre, legajo"));
}

// ---- activity workbook ----

TListadoActividadPorDependencia::TListadoActividadPorDependencia(CMutual &mutual,
                                                                 QStringList dependencias,
                                                                 const QDate &desde,
                                                                 const QDate &hasta)
    : m(mutual), m_dependencias(std::move(dependencias)), m_desde(desde), m_hasta(hasta)
{
}

void TListadoActividadPorDependencia::Generar(const QString &archivo, int tipo)
{
    // A blank name is rejected before any query runs.
    if (archivo.trimmed().isEmpty())
        throw EListadoActividadPorDependencia(QStringLiteral("No se indicó un nombre de archivo"));
    TServicioInformesDependencias s(m);
    // The rows first: a failed query leaves the file that was there as it was.
    auto filas = tipo == CargosPorItem ? s.ListarCargosPorItem(m_dependencias, m_desde, m_hasta)
                                       : s.ListarCreditosPorItem(m_dependencias, m_desde, m_hasta);
    // Three sheets are created, and only the first is written.
    TLibroXlsx libro(archivo);
    THojaXlsx &hoja = libro.Hoja(QStringLiteral("Hoja1"));
    libro.Hoja(QStringLiteral("Hoja2"));
    libro.Hoja(QStringLiteral("Hoja3"));
    const TFormatoCelda negrita = TFormatoCelda::Negrita();
    const TFormatoCelda cursiva = TFormatoCelda().ConCursiva();
    hoja.Texto(1, 1, QStringLiteral("ORBELIA"), negrita);
    hoja.Texto(3, 1,
               tipo == CargosPorItem ? QStringLiteral("LISTADO DE CARGOS POR ITEM")
                                     : QStringLiteral("LISTADO DE CREDITOS POR ITEM"));
    hoja.Texto(
        5, 1,
        QStringLiteral("Fecha desde %1 hasta %2").arg(FechaATexto(m_desde), FechaATexto(m_hasta)));
    // Data starts at row 8, below the title block.
    int r = 8;
    // With no rows the message is written and the loop is skipped, but the file is still saved.
    if (!filas)
        hoja.Texto(r, 1,
                   QStringLiteral("No se han encontrado resultados entre las fechas indicadas"));
    // The outer loop never advances f; the inner loop consumes all consecutive rows of one
    // employer, relying on the query's order. For example from row 8 the name goes at 8, headers
    // at 10, two items at 12 and 13, Total at 15, and the next employer at 17.
    for (const cRecSet *f = filas.get(); f;) {
        const QString dependencia = Valor(f, QStringLiteral("dependencia"));
        hoja.Texto(r, 1, dependencia, cursiva);
        r += 2;
        hoja.Texto(r, 1, QStringLiteral("Nombre"), negrita);
        hoja.Texto(r, 2, QStringLiteral("Importe"), negrita);
        r += 2;
        Currency total;
        for (; f && Valor(f, QStringLiteral("dependencia")) == dependencia; f = f->Siguiente()) {
            const Currency importe = ImporteDe(f, QStringLiteral("importe"));
            hoja.Texto(r, 1, Valor(f, QStringLiteral("descripcion")));
            // Amounts go to the cell as integer cents, keeping them exact.
            hoja.Centavos(r, 2, importe.Centavos());
            total += importe;
            ++r;
        }
        ++r;
        hoja.Texto(r, 1, QStringLiteral("Total"), negrita);
        hoja.Centavos(r, 2, total.Centavos(), TFormatoCelda::DosDecimales().ConNegrita());
        r += 2;
    }
    hoja.AnchoColumna(1, 40);
    hoja.AnchoColumna(2, 16);
    libro.Guardar();
}

// ---- discounted benefits ----

TListadoPrestacionesDescontadas::TListadoPrestacionesDescontadas(CMutual &mutual, QString periodo,
                                                                 bool todas,
                                                                 QStringList dependencias,
                                                                 QStringList planes)
    : m(mutual), m_periodo(std::move(periodo)), m_todas(todas),
      m_dependencias(std::move(dependencias)), m_planes(std::move(planes))
{
}

QStringList TListadoPrestacionesDescontadas::LineasMuestra(const QStringList &descripciones)
{
    // Three lines of five at least; more benefits take more lines.
    QStringList lineas(std::max<qsizetype>(3, (descripciones.size() + 4) / 5));
    for (qsizetype i = 0; i < descripciones.size(); ++i)
        lineas[i / 5] +=
            descripciones[i] + (i + 1 < descripciones.size() ? QStringLiteral(", ") : QString());
    return lineas;
}

void TListadoPrestacionesDescontadas::Preparar()
{
    TServicioInformesDependencias s(m);
    // Emptied first so a repeated Preparar does not duplicate items.
    m_items.clear();
    auto filas = s.ListarPrestacionesDescontadas(m_periodo, m_planes, m_dependencias, m_todas);
    for (const cRecSet *r = filas.get(); r; r = r->Siguiente())
        m_items.push_back(
            {Valor(r, QStringLiteral("id_analitica")), Valor(r, QStringLiteral("descripcion")),
             Valor(r, QStringLiteral("descrip_plan")), ImporteDe(r, QStringLiteral("importe"))});
    m_instalacion = m.DescripcionCliente();
    if (m_todas) {
        m_dependencia = QStringLiteral("Todas");
    } else {
        QStringList nombres;
        for (const QString &d : m_dependencias)
            nombres << m.ConsultarValor(
                QStringLiteral("select descripcion from dependen where id_analitica=") + m.Q(d));
        m_dependencia = nombres.join(QStringLiteral(", "));
    }
    QStringList planes;
    for (const QString &p : m_planes)
        planes << s.DescripcionPlan(p);
    m_muestra = LineasMuestra(planes);
}

QString TListadoPrestacionesDescontadas::Campo(int item, const QString &nombre) const
{
    // An index out of range, or an unknown field name, gives an empty string; names match
    // regardless of case.
    if (item < 0 || item >= int(m_items.size()))
        return {};
    const TItemListado &it = m_items[size_t(item)];
    const QString n = nombre.toUpper();
    if (n == QLatin1String("CODIGO"))
        return it.codigo;
    if (n == QLatin1String("NOMBRE"))
        return it.nombre;
    if (n == QLatin1String("PRESTACION"))
        return it.prestacion;
    if (n == QLatin1String("IMPORTE"))
        return FormatearImporte(true, it.importe);
    return {};
}

TInforme TListadoPrestacionesDescontadas::Informe() const
{
    TMargenes margenes;
    margenes.izquierdo = 9;
    TInforme inf(QStringLiteral("Listado de Prestaciones Descontadas"), TPapel::A4(), margenes);
    TPeriodo p;
    p.AsignarTexto(m_periodo);
    const QString periodo = PeriodoAMesAnio(m_periodo);
    // The header grows 4.5 per sample line; for example three lines give 13.5, a header 63.5 high
    // and column titles at 57.5.
    const double altoMuestra = 4.5 * double(m_muestra.size());
    const TFuente negrita = Arial(10, true);
    inf.EncabezadoPagina(
        50 + altoMuestra, [this, periodo, altoMuestra, negrita](TBanda &b, int pagina, int) {
            b.Texto(1.1, 0, 100, QStringLiteral("ORBELIA"), Arial(18, true));
            // The clock is read on every header drawn, not once per report.
            const QDateTime ahora = QDateTime::currentDateTime();
            b.Texto(155.3, 0, 15, QStringLiteral("Hoja:"), negrita);
            b.Texto(170.1, 0, 25, QString::number(pagina));
            b.Texto(155.3, 4.5, 15, QStringLiteral("Fecha:"), negrita);
            b.Texto(170.1, 4.5, 25, FechaATexto(ahora.date()));
            b.Texto(155.3, 9, 15, QStringLiteral("Hora:"), negrita);
            b.Texto(170.1, 9, 25, ahora.time().toString(QStringLiteral("hh:mm:ss")));
            b.Texto(1.1, 11.9, 150, m_instalacion, negrita);
            b.Texto(33.6, 20, 150, QStringLiteral("LISTADO DE PRESTACIONES DESCONTADAS"),
                    Arial(14, true));
            b.Texto(0.8, 37.3, 16, QStringLiteral("Período:"), negrita);
            b.Texto(17.7, 37.3, 19, periodo);
            b.Texto(37.3, 37.3, 25, QStringLiteral("Dependencia:"), negrita);
            b.Texto(63.0, 37.3, 130, m_dependencia);
            b.Texto(0.8, 42.6, 16, QStringLiteral("Muestra:"), negrita);
            for (int i = 0; i < m_muestra.size(); ++i)
                b.Texto(17.5, 42.6 + 4.5 * i, 175, m_muestra[i]);
            const double y = 44 + altoMuestra;
            b.Texto(1.1, y, 18, QStringLiteral("Código"), negrita);
            b.Texto(19.8, y, 70, QStringLiteral("Nombre"), negrita);
            b.Texto(92.3, y, 80, QStringLiteral("Prestación"), negrita);
            b.Texto(177.5, y, 18, QStringLiteral("Importe"), negrita);
            b.Linea(0, y + 5, b.Ancho(), y + 5);
        });
    // One detail band per item, each reading its fields through Campo by index.
    inf.Detalle(int(m_items.size()), [this](TBanda &b, int i) {
        b.Texto(1.1, 0, 18, Campo(i, QStringLiteral("CODIGO")));
        b.Texto(19.8, 0, 71, Campo(i, QStringLiteral("NOMBRE")));
        b.Texto(92.3, 0, 78, Campo(i, QStringLiteral("PRESTACION")));
        // The amount starts further left than its title and is right-aligned within its box.
        b.Texto(171.5, 0, 23, Campo(i, QStringLiteral("IMPORTE")), {}, Alineacion::Derecha);
    });
    return inf;
}

// ---- export files ----

QByteArray ArchivoGarrahan(const std::vector<TPagoGarrahan> &pagos)
{
    QByteArray archivo;
    // Consecutive payments with the same legajo become one line: legajo, "431", the padded total,
    // then each amount in parentheses. An amount that does not parse adds zero but is still
    // listed; equal legajos that are not adjacent give separate lines.
    for (size_t i = 0; i < pagos.size();) {
        Currency total;
        QString lista;
        size_t j = i;
        for (; j < pagos.size() && pagos[j].legajo == pagos[i].legajo; ++j) {
            total += Currency::DesdeTexto(pagos[j].importe).value_or(Currency());
            lista += QLatin1Char(' ') + pagos[j].importe;
        }
        archivo += (pagos[i].legajo + QStringLiteral("431") + R(total) + QStringLiteral(" (") +
                    lista + QStringLiteral(" )"))
                       .toLatin1() +
                   kFinLinea;
        i = j;
    }
    return archivo;
}

QByteArray ArchivoLegislatura(const std::vector<TDeudaLegislatura> &deudas)
{
    // The file opens with a fixed title line naming the columns.
    QByteArray archivo =
        QByteArrayLiteral("--FORMATO DEL ARCHIVO--    LEGAJO   APELLIDO Y NOMBRE                  "
                          "      CODIGO       APROBADO          DEUDA        HABERES       "
                          "DEB.AUT.") +
        kFinLinea;
    for (const TDeudaLegislatura &d : deudas) {
        const QString k = d.codigo;
        Currency a, hb, db;
        // Code "I" puts the whole debt on automatic debit. Otherwise the approved amount caps the
        // salary deduction: debt 1500 and approved 1000 give a=hb=1000 and db=500; a debt of 800
        // gives a=hb=800 and db=0.
        if (k != QLatin1String("I")) {
            if (d.deuda >= d.aprobado) {
                a = hb = d.aprobado;
                db = d.deuda - d.aprobado;
            } else {
                a = hb = d.deuda;
            }
        } else {
            a = db = d.deuda;
        }
        // Lines with nothing to deduct are skipped, for example approved 0 on a code other than
        // "I".
        if (a <= Currency())
            continue;
        const QString codigo = k.trimmed();
        // This runs after the skip, so a non-blank code other than K or J ("I" included) keeps its
        // line, with a and hb at zero and the whole debt in db.
        if (!codigo.isEmpty() && codigo != QLatin1String("K") && codigo != QLatin1String("J")) {
            a = hb = Currency();
            db = d.deuda;
        }
        // The code is padded as read, untrimmed, to 6; the name is padded to 40 with the opposite
        // side flag.
        const QString linea =
            d.legajo + QStringLiteral("431") + R(a) + QStringLiteral("     ") + d.legajo +
            QStringLiteral("   ") +
            Rellenar(d.apellido + QLatin1Char(' ') + d.nombre, 40, QLatin1Char(' '), false) +
            QLatin1Char(' ') + Rellenar(k, 6, QLatin1Char(' '), true) + QLatin1Char(' ') +
            R(d.aprobado) + QLatin1Char(' ') + R(d.deuda) + QLatin1Char(' ') + R(hb) +
            QLatin1Char(' ') + R(db);
        archivo += linea.toLatin1() + kFinLinea;
    }
    return archivo;
}

QDate TExportacionArchivos::MesDeTexto(const QString &texto)
{
    // Parses "mm/yyyy" and returns the first day of that month.
    TPeriodo p;
    p.AsignarTextoMesAnio(texto);
    return QDate(p.Anio(), p.Mes(), 1);
}

bool TExportacionArchivos::Exportar(int destino, const QDate &mes, const QString &ruta)
{
    // Any day of the month works; for example 15/02/2024 gives 01/02/2024 to 29/02/2024.
    const QDate primero(mes.year(), mes.month(), 1);
    const QDate ultimo = primero.addMonths(1).addDays(-1);
    TServicioInformesDependencias s(m);
    QByteArray contenido;
    if (destino == Garrahan) {
        auto filas = s.ListarPagosGarrahan(ultimo, primero);
        // No rows returns false before anything is written, so the file at ruta stays as it was.
        if (!filas)
            return false;
        std::vector<TPagoGarrahan> pagos;
        for (const cRecSet *r = filas.get(); r; r = r->Siguiente())
            pagos.push_back(
                {Valor(r, QStringLiteral("legajo")), Valor(r, QStringLiteral("importe"))});
        contenido = ArchivoGarrahan(pagos);
    } else {
        auto filas = s.ListarDeudaLegislatura(ultimo);
        if (!filas)
            return false;
        std::vector<TDeudaLegislatura> deudas;
        for (const cRecSet *r = filas.get(); r; r = r->Siguiente())
            deudas.push_back(
                {Valor(r, QStringLiteral("legajo")), Valor(r, QStringLiteral("apellido")),
                 Valor(r, QStringLiteral("nombre")), Valor(r, QStringLiteral("codigo_cobranza")),
                 ImporteDe(r, QStringLiteral("importe")),
                 ImporteDe(r, QStringLiteral("aprobado"))});
        contenido = ArchivoLegislatura(deudas);
    }
    // Written whole or not at all: a half file would be taken as the month's.
    QSaveFile archivo(ruta);
    // A short write, or a failure to open or commit, throws with the path and QSaveFile's error
    // text.
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size() ||
        !archivo.commit())
        throw EExportacionArchivos(QStringLiteral("No se pudo escribir el archivo %1. %2")
                                       .arg(ruta, archivo.errorString()));
    return true;
}
