/*
 * Maintains fixed benefits: the type P plans assigned to members and the amounts charged for them
 * in each period. TServicioPrestaciones holds the SQL on planes_socio, planes_periodo,
 * novedades_prestaciones and the ledger. The two editing classes work in memory and write through
 * the service inside EjecutarEnTransaccion. TPrestacionesSocio loads a member's assignments and
 * records additions, edits and removals, and its Grabar turns each pending row into a new voucher
 * that replaces the previous assignment. TImportesPrestaciones keeps one period's amounts, per
 * plan for source T and per member for source M. Saving an amount for the first time raises the
 * instalment counter of the assignments it charges, and CondPrestacionVigente decides which of
 * them are in force.
 */
#include "loans/UPrestacionesFijas.h"

#include "core/uFunciones.h"
#include "data/uRecSet.h"
#include "data/uSQL.h"
#include "members/UServicioSocios.h"

#include <algorithm>

namespace {

void Informar(const QString &texto, const QString &titulo)
{
    Dialogos::Mensaje(texto, titulo, Dialogos::Icono::Informacion, Dialogos::Botones::Ok);
}

QString FechaONulo(CMutual &m, const QDate &f)
{
    // An invalid QDate, such as a missing end date, becomes SQL NULL.
    return f.isValid() ? m.Q(m.FechaSQL(f)) : QStringLiteral("NULL");
}

} // namespace

QString CondPrestacionVigente(CMutual &m, const QString &periodo, bool antesDeSumar)
{
    // antesDeSumar selects the counter test. With a total of 3 and 2 already counted, both forms
    // include the row. Once the counter reaches 3, only "<=" still does, so a row whose last
    // instalment was just counted remains in force for that period.
    const QString comparacion = antesDeSumar ? QStringLiteral("<") : QStringLiteral("<=");
    // A row is in force when its start passes CondPeriodoHasta, it is neither suspended nor
    // replaced, and one of two things holds. Either it has no end date and its total is zero, NULL
    // or negative, or its counter is unfinished; or its end date passes CondPeriodoDesde. The
    // result is wrapped in spaces and parentheses so callers can join it with "and".
    return QStringLiteral(" (") + m.CondPeriodoHasta(QStringLiteral("ps.fecha_inicio"), periodo) +
           QStringLiteral(" and ps.suspendido = 0 and ps.reemplazado = 0 and ((ps.fecha_fin is "
                          "null and (ifnull(ps.cuotas_total, 0) <= 0 or ps.cuotas_descontadas ") +
           comparacion + QStringLiteral(" ps.cuotas_total)) or ") +
           m.CondPeriodoDesde(QStringLiteral("ps.fecha_fin"), periodo) + QStringLiteral(")) ");
}

// ---- service ----

QList<TAsignacion> TServicioPrestaciones::ListarAsignadas(const QString &idSocio)
{
    // Replaced rows are left out, so each chain of vouchers shows only its current assignment.
    const auto filas = m.Consultar(
        QStringLiteral("select ps.*, p.descripcion, p.permite_mas_de_uno, p.obtencion_descuento "
                       "from planes_socio ps join planes p on (p.idplan = ps.id_plan) where "
                       "ps.id_socio = ") +
        m.Q(idSocio) + QStringLiteral(" and ps.reemplazado = 0 order by p.descripcion"));
    QList<TAsignacion> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
        TAsignacion a;
        a.descripcion = f->Valor(QStringLiteral("descripcion"));
        // An amount that does not parse becomes a default Currency, and missing counters read as 0
        // through toInt.
        a.importeInicial =
            Currency::DesdeTexto(f->Valor(QStringLiteral("importe_inicial"))).value_or(Currency());
        a.inicio = m.TextoAFecha(f->Valor(QStringLiteral("fecha_inicio")));
        a.fin = m.TextoAFecha(f->Valor(QStringLiteral("fecha_fin")));
        a.cuotas = f->Valor(QStringLiteral("cuotas_total")).toInt();
        a.descontadas = f->Valor(QStringLiteral("cuotas_descontadas")).toInt();
        a.suspendido = m.EsVerdadero(f->Valor(QStringLiteral("suspendido")));
        a.idComprob = f->Valor(QStringLiteral("id_comprob"));
        a.idPlan = f->Valor(QStringLiteral("id_plan"));
        a.permiteMasDeUno = m.EsVerdadero(f->Valor(QStringLiteral("permite_mas_de_uno")));
        a.obtencion = f->Valor(QStringLiteral("obtencion_descuento"));
        r << a;
    }
    return r;
}

QList<TPlanPrestacion> TServicioPrestaciones::ListarOfrecidas()
{
    // Suspended P plans are listed too; Agregar is what refuses them.
    const auto filas = m.Consultar(
        QStringLiteral("select idplan, descripcion, cuotas, permite_mas_de_uno, suspendido, "
                       "obtencion_descuento from planes where tipo = 'P' order by descripcion"));
    QList<TPlanPrestacion> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << TPlanPrestacion{f->Valor(QStringLiteral("idplan")),
                             f->Valor(QStringLiteral("descripcion")),
                             f->Valor(QStringLiteral("cuotas")).toInt(),
                             m.EsVerdadero(f->Valor(QStringLiteral("permite_mas_de_uno"))),
                             m.EsVerdadero(f->Valor(QStringLiteral("suspendido"))),
                             f->Valor(QStringLiteral("obtencion_descuento"))};
    return r;
}

void TServicioPrestaciones::InsertarAsignacion(const QString &idSocio, const TAsignacion &a,
                                               const QString &comprobAnterior)
{
    // A new row always starts unreplaced. comprobAnterior links it to the voucher it replaces and
    // is written NULL when empty.
    m.Ejecutar(
        QStringLiteral("insert into planes_socio (id_socio, id_plan, id_comprob, "
                       "cuotas_total, cuotas_descontadas, fecha_inicio, fecha_fin, "
                       "importe_inicial, suspendido, reemplazado, id_comprob_ant) values (") +
        QStringList{m.Q(idSocio), m.Q(a.idPlan), m.Q(a.idComprob), QString::number(a.cuotas),
                    QString::number(a.descontadas), FechaONulo(m, a.inicio), FechaONulo(m, a.fin),
                    a.importeInicial.Texto(2), a.suspendido ? "1" : "0", "0",
                    ValorONulo(comprobAnterior)}
            .join(QStringLiteral(", ")) +
        QLatin1Char(')'));
}

void TServicioPrestaciones::MarcarReemplazado(const QString &idComprob)
{
    // The reemplazado = 0 test makes the update a check as well. If another workstation already
    // replaced or deleted the assignment, no row matches, the count is not 1, and the exception
    // leaves through the caller's transaction.
    if (m.EjecutarContando(QStringLiteral("update planes_socio set reemplazado = 1 where "
                                          "reemplazado = 0 and id_comprob = ") +
                           m.Q(idComprob)) != 1)
        throw EPrestacionModificada(QStringLiteral(
            "La asignación fue modificada por otro usuario. Vuelva a cargar las prestaciones."));
}

void TServicioPrestaciones::BorrarAsignacion(const QString &idComprob)
{
    // This uses the same check as MarcarReemplazado: exactly one unreplaced row must be deleted.
    if (m.EjecutarContando(QStringLiteral("delete from planes_socio where reemplazado = 0 and "
                                          "id_comprob = ") +
                           m.Q(idComprob)) != 1)
        throw EPrestacionModificada(QStringLiteral(
            "La asignación fue modificada por otro usuario. Vuelva a cargar las prestaciones."));
}

void TServicioPrestaciones::InsertarNovedad(const QString &idSocio, const QString &idPlan,
                                            QChar operacion, const QString &idComprob,
                                            Currency importe, const QDate &fecha)
{
    m.Ejecutar(QStringLiteral("insert into novedades_prestaciones (id_socio, id_plan, operacion, "
                              "id_comprob, importe_inicial, fecha_inicio) values (") +
               QStringList{m.Q(idSocio), m.Q(idPlan), m.Q(QString(operacion)), m.Q(idComprob),
                           importe.Texto(2), FechaONulo(m, fecha)}
                   .join(QStringLiteral(", ")) +
               QLatin1Char(')'));
}

bool TServicioPrestaciones::TieneCuotasSinAplicar(const QString &idComprob)
{
    // By balance of each instalment: an instalment partly paid by another voucher still owes.
    const QString cuenta = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    // Debits minus credits are summed per instalment in the CC_DPRESTAMO account. An instalment
    // with D 100 and H 60 keeps 40 and is counted; one with D 100 and H 100 is not. Any counted
    // instalment makes the result true.
    return m.ConsultarValor(
               QStringLiteral("select count(*) from (select a.apl_comprob, a.apl_cuota, "
                              "sum(if(a.debe_haber = 'D', a.importe, -a.importe)) as saldo from "
                              "asientos a where a.apl_comprob = ") +
               m.Q(idComprob) + QStringLiteral(" and a.id_cuenta_contable = ") + m.Q(cuenta) +
               QStringLiteral(" group by a.apl_comprob, a.apl_cuota having saldo <> 0) t")) !=
           QLatin1String("0");
}

bool TServicioPrestaciones::ExisteCierreMensual(const QString &periodo)
{
    // Counts the monthly-close vouchers without letter whose accounting date falls in the period.
    // Any such voucher makes FijarPeriodo treat the period as read-only.
    return m.ConsultarValor(
               QStringLiteral("select count(*) from comprobantes where id_tipo_comprob = ") +
               m.Q(m.Definicion(QStringLiteral("TCOM_CMENSUAL"))) +
               QStringLiteral(" and letra_comprob = ") +
               m.Q(m.Definicion(QStringLiteral("LCOM_SINLETRA"))) + QStringLiteral(" and ") +
               m.CondEnPeriodo(QStringLiteral("fecha_contable"), periodo)) != QLatin1String("0");
}

QList<TServicioPrestaciones::TImporte>
TServicioPrestaciones::ImportesPorTabla(const QString &periodo)
{
    // The left join lists every P plan with source T. The amount is empty when the period has no
    // plan-wide row yet (the one with id_socio NULL), and member and voucher are always empty.
    const auto filas = m.Consultar(
        QStringLiteral("select p.idplan, p.descripcion, pp.importe from planes p left join "
                       "planes_periodo pp on (pp.id_plan = p.idplan and pp.id_socio is null and "
                       "pp.periodo = ") +
        m.Q(periodo) +
        QStringLiteral(") where p.tipo = 'P' and p.obtencion_descuento = 'T' order by "
                       "p.descripcion"));
    QList<TImporte> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << TImporte{f->Valor(QStringLiteral("idplan")), f->Valor(QStringLiteral("descripcion")),
                      QString(), QString(), f->Valor(QStringLiteral("importe"))};
    return r;
}

QList<TPlanPrestacion> TServicioPrestaciones::PlanesManuales()
{
    QList<TPlanPrestacion> r;
    // The offered plans whose discount source is "M" are filtered in memory.
    for (const TPlanPrestacion &p : ListarOfrecidas())
        if (p.obtencion == QLatin1String("M"))
            r << p;
    return r;
}

QList<TServicioPrestaciones::TImporte>
TServicioPrestaciones::ImportesManuales(const QString &idPlan, const QString &periodo)
{
    // The members in force, and those whose amount of the period is already recorded (their
    // counter was raised by it).
    const auto filas = m.Consultar(
        QStringLiteral("select ps.id_socio, ps.id_comprob, concat(s.apellido, ', ', s.nombre) "
                       "as nombre, pp.importe from planes_socio ps join socios s on "
                       "(s.id_analitica = ps.id_socio) left join planes_periodo pp on "
                       "(pp.id_plan = ps.id_plan and pp.id_socio = ps.id_socio and "
                       "pp.id_comprob = ps.id_comprob and pp.periodo = ") +
        m.Q(periodo) + QStringLiteral(") where ps.id_plan = ") + m.Q(idPlan) +
        QStringLiteral(" and (pp.importe is not null or ") + CondPrestacionVigente(m, periodo) +
        QStringLiteral(") order by s.apellido, s.nombre"));
    QList<TImporte> r;
    // Each row carries its member and voucher so that GrabarImporteManual can address that exact
    // assignment.
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r << TImporte{idPlan, f->Valor(QStringLiteral("nombre")),
                      f->Valor(QStringLiteral("id_socio")), f->Valor(QStringLiteral("id_comprob")),
                      f->Valor(QStringLiteral("importe"))};
    return r;
}

void TServicioPrestaciones::GrabarImporteTabla(const QString &idPlan, const QString &periodo,
                                               Currency importe)
{
    const QString donde = QStringLiteral(" where id_plan = ") + m.Q(idPlan) +
                          QStringLiteral(" and periodo = ") + m.Q(periodo) +
                          QStringLiteral(" and id_socio is null");
    // An existing plan-wide amount is only overwritten. The counters were raised when it was first
    // recorded, so saving again must not raise them a second time.
    if (m.ConsultarValor(QStringLiteral("select count(*) from planes_periodo") + donde +
                         QStringLiteral(" for update")) != QLatin1String("0")) {
        m.Ejecutar(QStringLiteral("update planes_periodo set importe = ") + importe.Texto(2) +
                   donde);
        return;
    }
    m.Ejecutar(QStringLiteral("insert into planes_periodo (id_plan, periodo, importe) values (") +
               m.Q(idPlan) + QStringLiteral(", ") + m.Q(periodo) + QStringLiteral(", ") +
               importe.Texto(2) + QLatin1Char(')'));
    // Only on the first recording for the period does every in-force assignment of the plan get
    // one more instalment counted. The condition is evaluated before the raise.
    m.Ejecutar(QStringLiteral("update planes_socio ps set ps.cuotas_descontadas = "
                              "ps.cuotas_descontadas + 1 where ps.id_plan = ") +
               m.Q(idPlan) + QStringLiteral(" and ") + CondPrestacionVigente(m, periodo));
}

void TServicioPrestaciones::GrabarImporteManual(const QString &idPlan, const QString &idSocio,
                                                const QString &idComprob, const QString &periodo,
                                                Currency importe)
{
    const QString donde = QStringLiteral(" where id_plan = ") + m.Q(idPlan) +
                          QStringLiteral(" and id_socio = ") + m.Q(idSocio) +
                          QStringLiteral(" and id_comprob = ") + m.Q(idComprob) +
                          QStringLiteral(" and periodo = ") + m.Q(periodo);
    // As in GrabarImporteTabla, an amount already recorded for this member, voucher and period is
    // overwritten without touching the counter.
    if (m.ConsultarValor(QStringLiteral("select count(*) from planes_periodo") + donde +
                         QStringLiteral(" for update")) != QLatin1String("0")) {
        m.Ejecutar(QStringLiteral("update planes_periodo set importe = ") + importe.Texto(2) +
                   donde);
        return;
    }
    m.Ejecutar(
        QStringLiteral("insert into planes_periodo (id_plan, id_socio, periodo, "
                       "id_comprob, importe) values (") +
        QStringList{m.Q(idPlan), m.Q(idSocio), m.Q(periodo), m.Q(idComprob), importe.Texto(2)}.join(
            QStringLiteral(", ")) +
        QLatin1Char(')'));
    // Only this assignment's counter is raised, and without the in-force condition, because the
    // row was offered by ImportesManuales.
    m.Ejecutar(QStringLiteral("update planes_socio set cuotas_descontadas = cuotas_descontadas + "
                              "1 where id_plan = ") +
               m.Q(idPlan) + QStringLiteral(" and id_socio = ") + m.Q(idSocio) +
               QStringLiteral(" and id_comprob = ") + m.Q(idComprob));
}

// ---- assignments of a member ----

TPrestacionesSocio::TPrestacionesSocio(CMutual &mutual, QString idSocio)
    : m(mutual), m_servicio(mutual), m_socio(std::move(idSocio))
{
}

bool TPrestacionesSocio::Cargar()
{
    if (m_socio.isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar un socio"), Titulo);
        return false;
    }
    try {
        m_filas = m_servicio.ListarAsignadas(m_socio);
        m_ofrecidas = m_servicio.ListarOfrecidas();
    } catch (const EMutualError &e) {
        MensajeError(e.Mensaje(), Titulo);
        return false;
    }
    // m_leidas keeps the rows as they were read, for HayCambios to compare against.
    m_leidas = m_filas;
    return true;
}

bool TPrestacionesSocio::HayCambios() const
{
    // Rows are compared by position, so an addition or a removal of an unsaved row shows as a size
    // change. Any pending row always counts as a change.
    if (m_filas.size() != m_leidas.size())
        return true;
    for (qsizetype i = 0; i < m_filas.size(); ++i) {
        const TAsignacion &a = m_filas[i];
        const TAsignacion &b = m_leidas[i];
        if (a.pendiente || a.idComprob != b.idComprob || a.idPlan != b.idPlan ||
            a.importeInicial != b.importeInicial || a.inicio != b.inicio || a.fin != b.fin ||
            a.cuotas != b.cuotas || a.suspendido != b.suspendido || a.baja != b.baja)
            return true;
    }
    return false;
}

bool TPrestacionesSocio::Agregar(int ofrecida)
{
    if (ofrecida < 0 || ofrecida >= m_ofrecidas.size())
        return false;
    const TPlanPrestacion &p = m_ofrecidas[ofrecida];
    if (p.suspendido) {
        MensajeError(QStringLiteral("La prestación se encuentra suspendida momentaneamente"),
                     Titulo);
        return false;
    }
    // Without permiteMasDeUno, the plan is refused if any row already has it, including unsaved
    // rows and rows marked for removal.
    if (!p.permiteMasDeUno)
        for (const TAsignacion &a : m_filas)
            if (a.idPlan == p.idPlan) {
                MensajeError(QStringLiteral("La prestación no puede ser agregada dos veces"),
                             Titulo);
                return false;
            }
    // The new row has no voucher and is pending. Its dates, amount and counter keep TAsignacion's
    // defaults until Editar fills them.
    TAsignacion a;
    a.descripcion = p.descripcion;
    a.idPlan = p.idPlan;
    a.cuotas = p.cuotas;
    a.permiteMasDeUno = p.permiteMasDeUno;
    a.obtencion = p.obtencion;
    a.pendiente = true;
    m_filas << a;
    return true;
}

bool TPrestacionesSocio::Quitar(int fila)
{
    if (fila < 0 || fila >= m_filas.size())
        return false;
    TAsignacion &a = m_filas[fila];
    // A row that was never saved has no voucher and is simply removed.
    if (a.idComprob.isEmpty()) {
        m_filas.removeAt(fila);
        return true;
    }
    // Quitar on a row already marked for removal unmarks it, so a second call undoes the first.
    if (a.baja) {
        a.baja = false;
        return true;
    }
    try {
        // The balance is checked now to refuse early. Grabar checks it again inside its
        // transaction.
        if (m_servicio.TieneCuotasSinAplicar(a.idComprob)) {
            MensajeError(
                QStringLiteral("No se puede dar de baja el comprobante. Tiene registros con saldo"),
                Titulo);
            return false;
        }
    } catch (const EMutualError &e) {
        MensajeError(e.Mensaje(), Titulo);
        return false;
    }
    a.baja = true;
    return true;
}

bool TPrestacionesSocio::Editar(int fila, const QDate &inicio, const QDate &fin, int cuotas,
                                bool suspendido, Currency importe)
{
    if (fila < 0 || fila >= m_filas.size())
        return false;
    // Both dates are optional. When both are given, the end must be strictly after the start, so
    // the same day is refused.
    if (inicio.isValid() && fin.isValid() && fin <= inicio) {
        MensajeError(QStringLiteral("La fecha de inicio de la prestación debe ser anterior a la de "
                                    "finalización"),
                     Titulo);
        return false;
    }
    if (importe.Signo() <= 0) {
        MensajeError(QStringLiteral("El importe debe ser mayor a 0"), Titulo);
        return false;
    }
    TAsignacion &a = m_filas[fila];
    // The row becomes pending only when a value changes, and it stays pending until Grabar.
    if (a.inicio != inicio || a.fin != fin || a.suspendido != suspendido ||
        a.importeInicial != importe || a.cuotas != cuotas)
        a.pendiente = true;
    a.inicio = inicio;
    a.fin = fin;
    a.cuotas = cuotas;
    a.suspendido = suspendido;
    a.importeInicial = importe;
    return true;
}

int TPrestacionesSocio::MesesDisponible(int fila, const QDate &inicio, const QDate &fin)
{
    // value() yields an empty assignment for a row out of range, so normally no plan matches and a
    // fallback is used.
    const QString plan = m_filas.value(fila).idPlan;
    // The plan's own instalment count wins. Next comes the inclusive month span: November to
    // February of the following year gives 12 + 2 - 11 + 1 = 4. With no dates, the largest
    // instalment count among all plans is used, or 0.
    for (const TPlanPrestacion &p : m_ofrecidas)
        if (p.idPlan == plan && p.cuotas != 0)
            return p.cuotas;
    if (inicio.isValid() && fin.isValid())
        return (fin.year() - inicio.year()) * 12 + fin.month() - inicio.month() + 1;
    return m.ConsultarValor(QStringLiteral("select ifnull(max(cuotas), 0) from planes")).toInt();
}

Currency TPrestacionesSocio::Disponible(int fila, const QDate &inicio, const QDate &fin)
{
    const auto socio = TServicioSocios(m).CargarSocio(m_socio);
    // Without a member record, the result is a default Currency.
    if (!socio)
        return Currency();
    // The month count is raised to at least 1, so a zero or negative span still asks for one
    // month.
    return socio->CalcularDisponibleSimple(m, TPeriodo(m.FechaServidor()).Texto(),
                                           std::max(1, MesesDisponible(fila, inicio, fin)), {},
                                           socio->aprobado);
}

bool TPrestacionesSocio::Grabar()
{
    QList<TAsignacion> filas = m_filas;
    QStringList creados;
    try {
        m.EjecutarEnTransaccion([&] {
            // The body starts each run from m_filas and an empty creados, so nothing left by an
            // earlier run of the body carries over. m_filas itself changes only after success.
            filas = m_filas;
            creados.clear();
            const QDate hoy = m.FechaServidor();
            QList<TAsignacion> quedan;
            // Each row is a copy, so voucher codes and flags set here reach m_filas only through
            // quedan.
            for (TAsignacion a : filas) {
                const bool externo = a.obtencion == QLatin1String("X");
                // A removal rechecks the balance inside the transaction and reports a 'B' novedad
                // with zero amount when the source is X. It then deletes the assignment, passes
                // its voucher to MarcarBaja and keeps no row.
                if (a.baja) {
                    if (m_servicio.TieneCuotasSinAplicar(a.idComprob))
                        throw EMutualError(QStringLiteral(
                            "No se puede dar de baja el comprobante. Tiene registros con saldo"));
                    if (externo)
                        m_servicio.InsertarNovedad(m_socio, a.idPlan, QLatin1Char('B'), a.idComprob,
                                                   Currency(), hoy);
                    m_servicio.BorrarAsignacion(a.idComprob);
                    m.MarcarBaja(a.idComprob);
                    continue;
                }
                // Every pending row, new or edited, gets a new voucher; an edit never rewrites the
                // old one.
                if (a.pendiente) {
                    TDatosComprobante d;
                    d.tipo = m.Definicion(QStringLiteral("TCOM_PRESTFIJA"));
                    d.letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
                    d.sucursal = m.Sucursal();
                    d.tipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
                    d.idAnalitica = m_socio;
                    // The voucher amount is always taken as positive.
                    d.importe = a.importeInicial.Signo() < 0 ? -a.importeInicial : a.importeInicial;
                    d.observaciones = a.descripcion;
                    d.idPlan = a.idPlan;
                    d.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
                    // The voucher is issued on the start date when there is one, otherwise today,
                    // and it is booked today.
                    d.fechaEmision = a.inicio.isValid() ? a.inicio : hoy;
                    d.fechaContable = hoy;
                    const QString anterior = a.idComprob;
                    a.idComprob = m.AltaComprobante(d);
                    // An edit marks the previous assignment replaced, which throws if another
                    // workstation got there first. Only a first assignment of an X plan is
                    // reported, as an 'A' novedad; edits report nothing.
                    if (!anterior.isEmpty()) {
                        m_servicio.MarcarReemplazado(anterior);
                    } else if (externo) {
                        m_servicio.InsertarNovedad(m_socio, a.idPlan, QLatin1Char('A'), a.idComprob,
                                                   a.importeInicial, a.inicio);
                    }
                    // The new row stores the previous voucher as id_comprob_ant, keeping the chain
                    // of replacements.
                    m_servicio.InsertarAsignacion(m_socio, a, anterior);
                    a.pendiente = false;
                    creados << a.idComprob;
                }
                quedan << a;
            }
            filas = quedan;
        });
    } catch (const std::exception &e) {
        // Only the project's Exception type supplies a message to append; any other std::exception
        // gets the bare text. m_filas is left as edited, so the user can try again.
        const auto *ex = dynamic_cast<const Exception *>(&e);
        MensajeError(ex ? ConContexto(QStringLiteral("No se pudieron grabar las modificaciones"),
                                      ex->Mensaje())
                        : QStringLiteral("No se pudieron grabar las modificaciones"),
                     Titulo);
        return false;
    }
    // After success, the rows (without removals and with their new vouchers) become both the edit
    // state and the read state, so HayCambios returns false.
    m_filas = filas;
    m_leidas = m_filas;
    m_creados = creados;
    Informar(QStringLiteral("Modificaciones grabadas"), Titulo);
    return true;
}

// ---- amounts per period ----

bool TImportesPrestaciones::FijarPeriodo(const TPeriodo &periodo)
{
    m_periodo = periodo;
    try {
        // Any monthly close in the period makes it read-only. If the check itself fails, the
        // period is still treated as read-only and loading continues.
        m_soloLectura = m_servicio.ExisteCierreMensual(periodo.Texto());
    } catch (const EMutualError &) {
        m_soloLectura = true;
        MensajeError(
            QStringLiteral("No se pudo verificar la existencia de un comprobante de cierre"),
            Titulo);
    }
    try {
        m_tabla = m_servicio.ImportesPorTabla(periodo.Texto());
        m_planesManuales = m_servicio.PlanesManuales();
        m_manual.clear();
        // The chosen manual plan is kept across periods while its index remains in range.
        if (m_planManual >= m_planesManuales.size())
            m_planManual = -1;
        if (m_planManual >= 0)
            m_manual =
                m_servicio.ImportesManuales(m_planesManuales[m_planManual].idPlan, periodo.Texto());
    } catch (const EMutualError &e) {
        MensajeError(e.Mensaje(), Titulo);
        return false;
    }
    return true;
}

bool TImportesPrestaciones::GrabarPorTabla()
{
    // A read-only period is refused without a message.
    if (m_soloLectura)
        return false;
    QList<Currency> importes;
    // All amounts are parsed before anything is written. One empty, unparsable or non-positive
    // amount stops the save with nothing stored.
    for (const auto &i : m_tabla) {
        const auto v = Currency::DesdeTexto(i.importe.trimmed());
        if (i.importe.trimmed().isEmpty() || !v || v->Signo() <= 0) {
            MensajeError(QStringLiteral("Faltan completar importes"), Titulo);
            return false;
        }
        importes << *v;
    }
    try {
        m.EjecutarEnTransaccion([&] {
            // importes[k] belongs to m_tabla[k] by position, and every plan is written within the
            // same EjecutarEnTransaccion call.
            for (int k = 0; k < m_tabla.size(); ++k)
                m_servicio.GrabarImporteTabla(m_tabla[k].idPlan, m_periodo.Texto(), importes[k]);
        });
    } catch (const Exception &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudieron grabar las asignaciones de "
                                                "importes"),
                                 e.Mensaje()),
                     Titulo);
        return false;
    }
    Informar(QStringLiteral("Asignaciones de importes grabadas"), Titulo);
    return true;
}

bool TImportesPrestaciones::CopiarImportes()
{
    // The previous month's plan-wide amounts are copied into the rows in memory only. Plans with
    // no amount there keep theirs, and nothing is stored until GrabarPorTabla.
    TPeriodo anterior = m_periodo;
    anterior.MesAnterior();
    try {
        const auto previos = m_servicio.ImportesPorTabla(anterior.Texto());
        for (auto &i : m_tabla)
            for (const auto &p : previos)
                if (p.idPlan == i.idPlan && !p.importe.isEmpty())
                    i.importe = p.importe;
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudieron copiar los importes"), e.Mensaje()),
                     Titulo);
        return false;
    }
    return true;
}

bool TImportesPrestaciones::ElegirPlanManual(int indice)
{
    // An index out of range deselects the plan and leaves the member list empty.
    m_planManual = indice >= 0 && indice < m_planesManuales.size() ? indice : -1;
    m_manual.clear();
    if (m_planManual < 0)
        return false;
    try {
        m_manual =
            m_servicio.ImportesManuales(m_planesManuales[m_planManual].idPlan, m_periodo.Texto());
    } catch (const EMutualError &e) {
        MensajeError(e.Mensaje(), Titulo);
        return false;
    }
    return true;
}

bool TImportesPrestaciones::GrabarManual()
{
    if (m_soloLectura || m_planManual < 0)
        return false;
    QList<int> filas;
    QList<Currency> importes;
    bool faltan = false;
    // Empty amounts are skipped rather than refused. filas records which m_manual row each parsed
    // amount belongs to.
    for (int k = 0; k < m_manual.size(); ++k) {
        const QString t = m_manual[k].importe.trimmed();
        if (t.isEmpty()) {
            faltan = true;
            continue;
        }
        const auto v = Currency::DesdeTexto(t);
        // A typed amount that does not parse or is not positive stops the whole save.
        if (!v || v->Signo() <= 0) {
            MensajeError(QStringLiteral("El importe debe ser mayor a 0"), Titulo);
            return false;
        }
        filas << k;
        importes << *v;
    }
    // Leaving some members empty needs confirmation, and those members are then not written.
    if (faltan && Pregunta(QStringLiteral("Faltan completar importes\r¿Desea continuar?"),
                           Titulo) != Dialogos::Respuesta::Si)
        return false;
    try {
        m.EjecutarEnTransaccion([&] {
            for (int k = 0; k < filas.size(); ++k) {
                const auto &i = m_manual[filas[k]];
                m_servicio.GrabarImporteManual(i.idPlan, i.idSocio, i.idComprob, m_periodo.Texto(),
                                               importes[k]);
            }
        });
    } catch (const Exception &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudieron grabar las asignaciones de "
                                                "importes"),
                                 e.Mensaje()),
                     Titulo);
        return false;
    }
    Informar(QStringLiteral("Asignaciones de importes grabadas"), Titulo);
    return true;
}

namespace {

// A two-column listing: the title, the first column's heading and "Importe".
Informes::TInforme InformeImportes(const QString &titulo, const QString &columna,
                                   const QList<TServicioPrestaciones::TImporte> &filas)
{
    Informes::TInforme inf(titulo, Informes::TPapel::A4());
    // The header band is 18 high: a centred title, then at height 10 the column heading on the
    // left and "Importe" right-aligned in the last 40 units, with a rule at 16.
    inf.EncabezadoPagina(18, [titulo, columna](Informes::TBanda &b, int, int) {
        b.Texto(0, 0, b.Ancho(), titulo, Informes::Arial(12, true), Informes::Alineacion::Centro);
        b.Texto(0, 10, 120, columna, Informes::Arial(10, true));
        b.Texto(b.Ancho() - 40, 10, 40, QStringLiteral("Importe"), Informes::Arial(10, true),
                Informes::Alineacion::Derecha);
        b.Linea(0, 16, b.Ancho(), 16);
    });
    // The lambda captures a copy of the rows, so the report does not depend on the caller's list.
    inf.Detalle(int(filas.size()), [filas](Informes::TBanda &b, int i) {
        b.Texto(0, 0, 140, filas[i].descripcion);
        // The amount is reparsed and shown with two decimals, or left blank when it is empty or
        // unparsable.
        const auto v = Currency::DesdeTexto(filas[i].importe.trimmed());
        b.Texto(b.Ancho() - 40, 0, 40, v ? v->Texto(2) : QString(), {},
                Informes::Alineacion::Derecha);
    });
    inf.PiePagina(6, [](Informes::TBanda &b, int pagina, int paginas) {
        b.Texto(0, 1, b.Ancho(), QStringLiteral("Hoja %1 de %2").arg(pagina).arg(paginas), {},
                Informes::Alineacion::Derecha);
    });
    return inf;
}

} // namespace

Informes::TInforme TImportesPrestaciones::InformePorTabla() const
{
    return InformeImportes(QStringLiteral("IMPORTES ASIGNADOS A PRESTACIONES DEL PERIODO %1")
                               .arg(m_periodo.TextoMesAnio()),
                           QStringLiteral("Prestación"), m_tabla);
}

Informes::TInforme TImportesPrestaciones::InformeManual() const
{
    // With no manual plan chosen, the title gets an empty plan name and m_manual is empty.
    const QString plan = m_planManual >= 0 ? m_planesManuales[m_planManual].descripcion : QString();
    return InformeImportes(QStringLiteral("IMPORTES ASIGNADOS POR SOCIO A %1 EN EL PERIODO %2")
                               .arg(plan, m_periodo.TextoMesAnio()),
                           QStringLiteral("Socio"), m_manual);
}
