/*
 * Turns one employer's member debts for a period into collection lines and sends them to a
 * channel's processor. Preparar and CambiarPeriodo/CambiarFecha set the period and order date, and
 * the Cargar methods fill the employer, channel, order and rule-set lists that later calls index
 * into. Generar groups the debt rows by member, runs the collection rule interpreter on each
 * member and expands it into one line per result. Filtrar keeps in m_visibles the indices into
 * m_lineas that the chosen employers and channels let through. Enviar feeds the visible lines of
 * one channel to the processor through callbacks, then stamps them with the order number.
 */
#include "collections/UOrdenCobranza.h"

#include "collections/UServicioCierres.h"

#include "core/uFunciones.h"
#include "members/UValidadores.h"
#include "platform/UDialogos.h"
#include "platform/UIni.h"
#include "rules/UInterpreteCobranza.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace {

// Amounts in the lines and in the log are written with two decimals through this.
QString Importe(Currency c)
{
    return c.Texto(2);
}

// An empty column gives a null QDate instead of parsing an empty text; callers tell "no date" by
// isValid.
QDate FechaDe(const cRecSet *r, const QString &columna)
{
    const QString t = Valor(r, columna);
    return t.isEmpty() ? QDate() : CadenaAFecha(t);
}

// Debts are summed in integer cents. A balance that is not an amount throws EMutualError quoting
// its text, which stops the whole generation rather than counting it as zero.
qint64 Centavos(const cRecSet *r, const QString &columna)
{
    const auto v = Currency::DesdeTexto(Valor(r, columna));
    if (!v)
        throw EMutualError(
            QStringLiteral("El saldo \"%1\" no es un importe").arg(Valor(r, columna)));
    return v->Centavos();
}

// The period of a date, as the order compares them.
TPeriodo PeriodoDe(const QDate &fecha)
{
    return TPeriodo(fecha);
}

// The log of a generation: tab-separated, rewritten by each run.
class TLogOrden
{
public:
    // With an empty path no file is opened and Linea writes nothing. Otherwise the file is
    // truncated and starts with a header row and a blank row. An open failure throws, so Generar
    // stops before reading any debt.
    explicit TLogOrden(const QString &ruta)
    {
        if (ruta.isEmpty())
            return;
        m_archivo.setFileName(ruta);
        if (!m_archivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            throw EMutualError(
                QStringLiteral("No se pudo crear el archivo de registro %1").arg(ruta));
        m_texto.setDevice(&m_archivo);
        Linea({QStringLiteral("Código"), QStringLiteral("Resultado"), QStringLiteral("Regla"),
               QStringLiteral("Deuda Total"), QString(), QStringLiteral("Deuda Morosa")});
        Linea({});
    }
    void Linea(const QStringList &campos)
    {
        // Fields are joined by tabs; a log that was never opened ignores the call.
        if (m_archivo.isOpen())
            m_texto << campos.join(QLatin1Char('\t')) << '\n';
    }

private:
    QFile m_archivo;
    QTextStream m_texto;
};

} // namespace

// There are fifteen columns, and their order matters because EnviarAArchivo writes the first ten
// by position. A line without a rule shows only its description and debt, with zero amounts and
// "0/0". Its employer column is blank, just as Filtrar treats it as having no employer.
QStringList TLineaOrdenCobranza::SubItems() const
{
    if (!conRegla)
        return {descripcion,
                QString(),
                Importe(deuda),
                QStringLiteral("0.00"),
                QStringLiteral("0/0"),
                QString(),
                QStringLiteral("0.00"),
                QString(),
                QString(),
                QString(),
                QString(),
                QString(),
                QString(),
                QString(),
                QString()};
    // The employer id fills columns 1 and 12; the position reads, for the second of three lines,
    // "2/3".
    return {descripcion,
            dependencia,
            Importe(deuda),
            Importe(aCobrar),
            QStringLiteral("%1/%2").arg(posicion).arg(cantidad),
            medio,
            Importe(importe),
            FechaATexto(fecha),
            estadoCbu,
            nord,
            QString(),
            Canal(),
            dependencia,
            tipoAnalitica,
            idAnalitica};
}

// One channel per row of the service's list, kept in that order, because callers select channels
// by their index in it.
QList<TMedioCobro> LeerMediosCobranza(CMutual &mutual)
{
    QList<TMedioCobro> medios;
    auto r = TServicioOrdenesCobranza(mutual).ListarMediosCobranza();
    for (const cRecSet *x = r.get(); x; x = x->Siguiente())
        medios << TMedioCobro{Valor(x, QStringLiteral("descripcion")),
                              Valor(x, QStringLiteral("id_tipo_analitica")),
                              Valor(x, QStringLiteral("id_analitica")),
                              Valor(x, QStringLiteral("path_envio")),
                              Valor(x, QStringLiteral("nom_arch_envio")),
                              Valor(x, QStringLiteral("path_recepcion")),
                              Valor(x, QStringLiteral("nom_arch_recepcion")),
                              Valor(x, QStringLiteral("procesador_cobranza"))};
    return medios;
}

// "Texto (*.txt)" with mask "*.txt" is returned unchanged, since it has a bracket and already
// holds the mask; "Texto" with "*.txt" becomes "Texto|*.txt".
QString FiltroArchivos(const QString &filtro, const QString &mascara)
{
    if (filtro.contains(QLatin1Char('(')) && filtro.contains(mascara))
        return filtro;
    return filtro + QLatin1Char('|') + mascara;
}

TOrdenCobranza::TOrdenCobranza(CMutual &mutual) : m(mutual) {}

// The date counts as valid, but the period does not until CambiarPeriodo accepts one. All lists
// are emptied and must be loaded again before their indices mean anything.
void TOrdenCobranza::Preparar(const QDate &hoy)
{
    m_periodo = TPeriodo(hoy);
    m_fecha = hoy;
    m_fechaValida = true;
    m_periodoValido = false;
    m_dependencias.clear();
    m_medios.clear();
    m_ordenes.clear();
    m_juegos.clear();
    LimpiarLineas();
}

// Lines, visible indices and CBU problems are dropped together, because m_visibles holds indices
// into m_lineas.
void TOrdenCobranza::LimpiarLineas()
{
    m_lineas.clear();
    m_visibles.clear();
    m_problemasCbu.clear();
    m_generado = false;
    m_filtroVigente = false;
}

// An empty result means the period is open; otherwise it is the reason shown to the user. Any
// state other than open or closed is reported as not existing.
QString TOrdenCobranza::EstadoPeriodo(const QString &periodo)
{
    switch (m.EstadoPeriodo(periodo)) {
    case TNucleo::PeriodoAbierto:
        return QString();
    case TNucleo::PeriodoCerrado:
        return QStringLiteral("El período indicado está cerrado");
    default:
        return QStringLiteral("El periodo indicado no existe");
    }
}

// A refused period leaves every field as it was; an accepted one discards the generated lines.
QString TOrdenCobranza::CambiarPeriodo(const QString &periodo)
{
    const QString motivo = EstadoPeriodo(periodo);
    if (!motivo.isEmpty())
        return motivo;
    m_periodo.AsignarTexto(periodo);
    m_periodoValido = true;
    LimpiarLineas();
    // The order date must stay in the period or the next.
    if (m_fecha.isValid()) {
        // This can only clear the validity: a date already marked invalid stays so even if it fits
        // the new period, until CambiarFecha runs again.
        const int d = PeriodoDe(m_fecha).Diferencia(m_periodo);
        m_fechaValida = m_fechaValida && (d == 0 || d == 1);
    }
    return QString();
}

QString TOrdenCobranza::CambiarFecha(const QDate &fecha)
{
    // The period of the date itself must also be open.
    if (!fecha.isValid())
        return QStringLiteral("La fecha %1 es inválida").arg(FechaATexto(fecha));
    const QString motivo = EstadoPeriodo(PeriodoDe(fecha).Texto());
    if (!motivo.isEmpty())
        return motivo;
    // The date is stored even when its period is outside the allowed window; it is only marked
    // invalid, and the message is returned.
    m_fecha = fecha;
    const int d = PeriodoDe(fecha).Diferencia(m_periodo);
    m_fechaValida = d == 0 || d == 1;
    if (!m_fechaValida)
        return QStringLiteral("El periodo de la fecha debe ser igual o mayor en 1 al periodo que "
                              "se está usando para la orden");
    return QString();
}

QString TOrdenCobranza::ValidarFechaDeposito(const QDate &deposito) const
{
    // A deposit on the order date itself passes this check.
    if (!deposito.isValid() || deposito < m_fecha)
        return QStringLiteral("La fecha de depósito del sueldo debe ser posterior a la fecha de "
                              "la orden de cobranza");
    const int d = PeriodoDe(deposito).Diferencia(m_periodo);
    if (d != 0 && d != 1)
        return QStringLiteral("La fecha de depósito del sueldo debe corresponder a un "
                              "periodo\rigual o inmediatamente posterior al período de la "
                              "Cobranza");
    return QString();
}

bool TOrdenCobranza::FechasDepositoValidas(const QList<int> &dependencias) const
{
    // An empty list checks every employer; a non-empty list checks only its first index and
    // ignores the rest. An index out of range gives false.
    QList<int> revisar = dependencias;
    if (revisar.isEmpty())
        for (int i = 0; i < m_dependencias.size(); ++i)
            revisar << i;
    else
        revisar = {revisar.first()};
    for (int i : revisar) {
        if (i < 0 || i >= m_dependencias.size())
            return false;
        const QDate &deposito = m_dependencias[i].fDepositoSueldo;
        if (!deposito.isValid() || m_fecha > deposito)
            return false;
        const int d = PeriodoDe(deposito).Diferencia(m_periodo);
        if (d != 0 && d != 1)
            return false;
    }
    return true;
}

// ---- lists ----

void TOrdenCobranza::CargarDependencias()
{
    m_dependencias.clear();
    // The employer list is read for the current period text; Generar, Filtrar and Enviar take
    // indices into it.
    auto r = Servicio().ListarDependenciasOrden(m_periodo.Texto());
    for (const cRecSet *x = r.get(); x; x = x->Siguiente())
        m_dependencias << TDependenciaOrden{Valor(x, QStringLiteral("id_analitica")),
                                            Valor(x, QStringLiteral("descripcion")),
                                            Valor(x, QStringLiteral("nro_dependencia")),
                                            FechaDe(x, QStringLiteral("f_deposito_sueldo"))};
}

void TOrdenCobranza::CargarMedios()
{
    m_medios.clear();
    m_medios = LeerMediosCobranza(m);
}

void TOrdenCobranza::CargarOrdenesGeneradas()
{
    m_ordenes.clear();
    auto r = Servicio().ListarOrdenesGeneradas(m_periodo.Texto());
    int n = 0;
    // Numbers are positions in the service's listing padded to three digits, so the fourth row is
    // "004". Enviar finds the number of a new order here by its voucher id.
    for (const cRecSet *x = r.get(); x; x = x->Siguiente())
        m_ordenes << TOrdenGenerada{QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')),
                                    Valor(x, QStringLiteral("observaciones")),
                                    FechaDe(x, QStringLiteral("fecha_emision")),
                                    Valor(x, QStringLiteral("id_comprob")),
                                    Valor(x, QStringLiteral("cuota")),
                                    Valor(x, QStringLiteral("id_tipo_analitica")),
                                    Valor(x, QStringLiteral("id_analitica")),
                                    Valor(x, QStringLiteral("id_cuenta_contable"))};
}

void TOrdenCobranza::CargarJuegosReglas()
{
    m_juegos.clear();
    m_juegos = TServicioReglas(m).ListarJuegosReglas(kInterpreteCobranza);
}

// The first active set wins; -1 when none is active or the list was not loaded.
int TOrdenCobranza::JuegoActivo() const
{
    for (int i = 0; i < m_juegos.size(); ++i)
        if (m_juegos[i].activo)
            return i;
    return -1;
}

QString TOrdenCobranza::MotivoDependenciaNoOfrecida(const QString &idDependencia,
                                                    const QString &descripcion) const
{
    const QString periodo = m_periodo.Texto();
    const QString mesAnio = PeriodoAMesAnio(periodo);
    // Checked in order: no cut row or an empty envio_info means information was not closed; a
    // filled cierre_cob means collection is closed; anything else is reported as the benefits
    // closing missing.
    auto corte = TServicioCierres(m).CorteDependencia(idDependencia, periodo);
    if (!corte || Valor(corte.get(), QStringLiteral("envio_info")).isEmpty())
        return QStringLiteral("No se realizó el cierre de envío de información de %1 del "
                              "período %2")
            .arg(descripcion, mesAnio);
    if (!Valor(corte.get(), QStringLiteral("cierre_cob")).isEmpty())
        return QStringLiteral("La cobranza de %1 del período %2 ya está cerrada")
            .arg(descripcion, mesAnio);
    return QStringLiteral("No se realizó el cierre de prestaciones de %1 del período %2")
        .arg(descripcion, mesAnio);
}

void TOrdenCobranza::ActualizarFechaDeposito(int dependencia, const QDate &fecha)
{
    if (dependencia < 0 || dependencia >= m_dependencias.size())
        throw EMutualError(QStringLiteral("No se encuentra la dependencia"));
    // The service is updated first, so if it throws the in-memory date keeps its old value.
    Servicio().ActualizarFechaDepositoSueldo(m_dependencias[dependencia].id, fecha);
    m_dependencias[dependencia].fDepositoSueldo = fecha;
}

// ---- generation ----

bool TOrdenCobranza::Generar(int dependencia, const QString &idJuego, const TAvanceCobranza &avance)
{
    if (dependencia < 0 || dependencia >= m_dependencias.size())
        throw EMutualError(QStringLiteral("No se indicó la dependencia"));
    if (idJuego.isEmpty())
        throw EMutualError(QStringLiteral("No se indicó el juego de reglas"));
    // The employer is copied so the loop does not depend on the list.
    const TDependenciaOrden dep = m_dependencias[dependencia];
    std::vector<TLineaOrdenCobranza> lineas;
    QStringList problemas;

    // The log path comes from section OrdenesDeCobranza, key ArchivoLog; the empty default means
    // no log.
    TLogOrden log(TIniFile(m.RutaOrbeliaIni())
                      .ReadString(QStringLiteral("OrdenesDeCobranza"), QStringLiteral("ArchivoLog"),
                                  QString()));
    TInterpreteCobranza interprete(m, idJuego);
    const QString cierreCobranza = m.Definicion(QStringLiteral("TCOM_CCOBRANZA"));
    const QString cuentaDeuda = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    const QString sueldo = m.Definicion(QStringLiteral("TRCR_SUELDO"));
    const QString tanaDependencia = m.Definicion(QStringLiteral("TANA_DEPENDENCIA"));
    if (avance.alLeyenda)
        avance.alLeyenda(QStringLiteral("Creación de Ordenes de Cobranza"),
                         QStringLiteral("Consultando la Base de Datos..."));

    TFiltroDeudasDependencia f;
    f.idDependencia = dep.id;
    f.periodo = m_periodo.Texto();
    f.comparacion = csDistintoDeCero;
    f.porSocio = true;
    f.cuenta = cuentaDeuda;
    f.hastaFinPeriodo = true;
    // Rows are gathered into a vector to give the progress range and to walk each member's run of
    // adjacent rows. Rows of one member separated by another would form two groups.
    auto filas = Servicio().DeudasDependencia(f);
    std::vector<const cRecSet *> r;
    for (const cRecSet *x = filas.get(); x; x = x->Siguiente())
        r.push_back(x);
    if (avance.alRango)
        avance.alRango(1, qint64(r.size()));

    TPeriodo anterior = m_periodo;
    anterior.MesAnterior();
    const TValidadorCBU validador;
    QHash<QString, QString> descripcionMedio;
    for (const TMedioCobro &medio : std::as_const(m_medios))
        descripcionMedio.insert(medio.Clave(), medio.descripcion);

    size_t i = 0;
    while (i < r.size()) {
        // Cancelling between members returns false and leaves the previously generated lines
        // untouched.
        if (avance.Cancelado())
            return false;
        const QString socio = Valor(r[i], QStringLiteral("id_analitica"));
        const cRecSet *primera = r[i];
        qint64 total = 0, morosa = 0;
        for (; i < r.size() && Valor(r[i], QStringLiteral("id_analitica")) == socio; ++i) {
            if (avance.alProgreso)
                avance.alProgreso(qint64(i) + 1, QStringLiteral("Procesando socio %1").arg(socio));
            // Example: balances of 1500, -200 and 300 cents, the last from a collection closing,
            // give total 1600 and overdue 300.
            const qint64 saldo = Centavos(r[i], QStringLiteral("saldo"));
            total += saldo;
            if (Valor(r[i], QStringLiteral("id_tipo_comprob")) == cierreCobranza)
                morosa += saldo;
        }
        // An overdue sum below zero is counted as zero.
        morosa = std::max<qint64>(morosa, 0);
        // Members owing less than one cent, or in credit, get no line at all.
        if (total < 1)
            continue;
        const Currency deuda = Currency::DesdeCentavos(total);
        interprete.IdSocio = socio;
        interprete.DeudaTotal = deuda;
        interprete.DeudaMorosa = Currency::DesdeCentavos(morosa);
        interprete.PeriodoAnterior = anterior.Texto();
        interprete.CargarValores();

        TLineaOrdenCobranza base;
        base.idSocio = socio;
        base.descripcion = Valor(primera, QStringLiteral("descripcion"));
        base.deuda = deuda;
        // When no rule applies the member still gets one line, without a rule and showing only the
        // debt, and is logged as "!!" and "NO".
        if (!interprete.Evaluar()) {
            log.Linea({socio, QStringLiteral("!!"), QStringLiteral("NO"), Importe(deuda), QString(),
                       Importe(Currency::DesdeCentavos(morosa))});
            lineas.push_back(base);
            continue;
        }
        log.Linea({socio, QStringLiteral("OK"), interprete.ReglaAplicada()->Id(), Importe(deuda),
                   QString(), Importe(Currency::DesdeCentavos(morosa))});

        const QString cbu1 = Valor(primera, QStringLiteral("cbu1")).trimmed();
        const QString cbu2 = Valor(primera, QStringLiteral("cbu2")).trimmed();
        QString estadoCbu = QStringLiteral("OK");
        // A bad CBU does not drop the member: the line keeps the error text, and SeEnvia later
        // holds it back from bank channels. The problem list keeps each member once and is sorted
        // at the end.
        if (!validador.ValidarBloque1(cbu1) || !validador.ValidarBloque2(cbu2)) {
            estadoCbu =
                QStringLiteral("Error - ") +
                (cbu1.isEmpty() && cbu2.isEmpty() ? QStringLiteral("(Vacío)") : cbu1 + cbu2);
            const QString problema = socio + QStringLiteral(" - ") + base.descripcion;
            if (!problemas.contains(problema))
                problemas << problema;
        }
        base.dependencia = Valor(primera, QStringLiteral("iddependencia"));
        base.estadoCbu = estadoCbu;
        base.conRegla = true;
        const QDate deposito = FechaDe(primera, QStringLiteral("f_deposito_sueldo"));

        std::vector<TLineaOrdenCobranza> delSocio;
        qint64 aCobrar = 0;
        // Results under one cent are skipped. Salary results are charged to the employer on the
        // deposit date; others go to the result's own analytic on the order date. Either date is
        // shifted by DeltaFecha only when valid, so a missing deposit date stays missing.
        for (const auto &a : interprete.Resultados()) {
            const qint64 centavos = a->CalcularImporte().Centavos();
            if (centavos < 1)
                continue;
            TLineaOrdenCobranza l = base;
            if (a->Tipo() == sueldo) {
                l.tipoAnalitica = tanaDependencia;
                l.idAnalitica = base.dependencia;
                l.fecha = deposito;
            } else {
                l.tipoAnalitica = a->TipoAnalitica();
                l.idAnalitica = a->Analitica();
                l.fecha = m_fecha;
            }
            if (l.fecha.isValid())
                l.fecha = l.fecha.addDays(a->DeltaFecha());
            l.importe = Currency::DesdeCentavos(centavos);
            l.medio = descripcionMedio.value(l.Canal());
            aCobrar += centavos;
            delSocio.push_back(std::move(l));
        }
        // Example: results of 1000, 0 and 500 cents give two lines, "1/2" and "2/2", each with
        // 1500 to collect.
        int n = 0;
        for (auto &l : delSocio) {
            l.posicion = ++n;
            l.cantidad = int(delSocio.size());
            l.aCobrar = Currency::DesdeCentavos(aCobrar);
            lineas.push_back(std::move(l));
        }
    }
    // A cancel that arrives after the last member also discards the whole run.
    if (avance.Cancelado())
        return false;
    problemas.sort();
    // The lines are replaced only on completion. The empty filter that follows makes every line
    // visible.
    m_lineas = std::move(lineas);
    m_problemasCbu = problemas;
    m_generado = true;
    Filtrar({}, {});
    return true;
}

// ---- the filter ----

void TOrdenCobranza::Filtrar(const QList<int> &dependencias, const QList<int> &medios)
{
    // Indices out of range are skipped. If none of the given indices is in range, the set stays
    // empty and that criterion lets everything through.
    QSet<QString> deps, canales;
    for (int i : dependencias)
        if (i >= 0 && i < m_dependencias.size())
            deps.insert(m_dependencias[i].id);
    for (int i : medios)
        if (i >= 0 && i < m_medios.size())
            canales.insert(m_medios[i].Clave());
    m_visibles.clear();
    for (size_t i = 0; i < m_lineas.size(); ++i) {
        const TLineaOrdenCobranza &l = m_lineas[i];
        // Lines without a rule count as having no employer, so they disappear as soon as any
        // employer is chosen.
        const QString dep = l.conRegla ? l.dependencia : QString();
        if (!deps.isEmpty() && !deps.contains(dep))
            continue;
        if (!canales.isEmpty() && !canales.contains(l.Canal()))
            continue;
        m_visibles.push_back(i);
    }
    m_filtroVigente = true;
}

// ---- sending ----

bool TOrdenCobranza::SeEnvia(const TLineaOrdenCobranza &l, const QString &tipoCanal) const
{
    // Lines without a rule, and lines already stamped with an order number, are never sent again.
    if (!l.conRegla || !l.nord.isEmpty())
        return false;
    // Only bank-type channels also require the CBU to be "OK".
    if (tipoCanal == m.Definicion(QStringLiteral("TANA_BANCO")) &&
        l.estadoCbu != QLatin1String("OK"))
        return false;
    return true;
}

Currency TOrdenCobranza::TotalEnvio(const QString &tipoCanal) const
{
    qint64 total = 0;
    // Only visible lines are added, whatever their channel; the channel type only decides the CBU
    // rule.
    for (size_t i : m_visibles)
        if (SeEnvia(m_lineas[i], tipoCanal))
            total += m_lineas[i].importe.Centavos();
    return Currency::DesdeCentavos(total);
}

bool TOrdenCobranza::HayParaEnviar(int medio) const
{
    if (medio < 0 || medio >= m_medios.size())
        return false;
    const TMedioCobro &canal = m_medios[medio];
    for (size_t i : m_visibles)
        if (m_lineas[i].Canal() == canal.Clave() && SeEnvia(m_lineas[i], canal.tipoAnalitica))
            return true;
    return false;
}

bool TOrdenCobranza::Enviar(int medio, int dependencia, const TAvanceCobranza &avance)
{
    if (medio < 0 || medio >= m_medios.size() || dependencia < 0 ||
        dependencia >= m_dependencias.size())
        throw EMutualError(QStringLiteral("Debe elegir una dependencia y un medio de cobro"));
    const TMedioCobro canal = m_medios[medio];
    const TDependenciaOrden dep = m_dependencias[dependencia];
    if (avance.alLeyenda)
        avance.alLeyenda(QStringLiteral("Creación de Ordenes de Cobranza"),
                         QStringLiteral("Preparando interfaz..."));
    // The processor is created by the channel's processor name, and its properties are set before
    // GenerarOrdenCobranza runs.
    std::unique_ptr<TProcesadorCobranza> p =
        TProcesadorCobranzaFactory::CrearProcesador(canal.procesador);
    p->AsignarMutual(&m);
    p->Fecha = m_fecha;
    p->Periodo = m_periodo;
    p->Observaciones = canal.descripcion + QLatin1Char(' ') + dep.descripcion;
    p->IdAnalitica = canal.idAnalitica;
    p->CarpetaEnvio = m_carpetaEnvio;
    // Cleared first, so a failed or refused send leaves no previous send's data behind.
    m_ultimoEnvio = {};
    // The sendability test uses the type the processor reports, not the channel's stored type.
    const QString tipoCanal = p->ObtenerTipoAnalitica();

    // Only the lines of this channel go, whatever else the filter let through.
    std::vector<size_t> envio;
    qint64 total = 0;
    for (size_t i : m_visibles) {
        const TLineaOrdenCobranza &l = m_lineas[i];
        if (l.Canal() == canal.Clave() && SeEnvia(l, tipoCanal)) {
            envio.push_back(i);
            total += l.importe.Centavos();
        }
    }
    // The range is the count of visible lines, while progress counts only the lines actually
    // handed over.
    if (avance.alRango)
        avance.alRango(1, qint64(m_visibles.size()));
    size_t siguiente = 0;
    // The processor calls this once per member it wants. The lines go out in the order of envio,
    // with the line's position as the instalment. The callback sets fin when none remain and
    // cancelar on a cancel. It captures locals by reference, so it is only usable during
    // GenerarOrdenCobranza.
    p->OnCambioSocio = [&](QString &idSocio, int &cuota, Currency &importe, QDate &fecha, bool &fin,
                           bool &cancelar) {
        if (avance.Cancelado()) {
            cancelar = true;
            return;
        }
        if (siguiente >= envio.size()) {
            fin = true;
            return;
        }
        const TLineaOrdenCobranza &l = m_lineas[envio[siguiente++]];
        if (avance.alProgreso)
            avance.alProgreso(qint64(siguiente),
                              QStringLiteral("Procesando socio %1").arg(l.idSocio));
        idSocio = l.idSocio;
        cuota = l.posicion;
        importe = l.importe;
        fecha = l.fecha;
    };
    // The files of an order are new: the chooser lets the user name one that does not exist.
    p->OnBuscarArchivo = [](QString &archivo, const QString &mascara, const QString &titulo,
                            const QString &filtro) {
        const QFileInfo propuesto(archivo);
        const QString elegido = Dialogos::GuardarArchivo(
            titulo, propuesto.path(), FiltroArchivos(filtro, mascara), propuesto.fileName());
        // Closing the dialog without a name returns false to the processor.
        if (elegido.isEmpty())
            return false;
        archivo = elegido;
        return true;
    };
    // The processor is given only the chosen employer.
    p->OnObtenerDependencias = [&](QStringList &dependencias) { dependencias << dep.id; };
    // The channel type's description is read before the processor runs, for the repeat-send
    // question.
    const QString descripcionTipo = m.ConsultarValor(
        QStringLiteral("select descripcion from tipo_analitica where id_tipo_analitica=") +
        m.Q(tipoCanal));
    p->OnEnvioRealizado = [&](const QString &, const QString &, bool &cancelar, const QString &,
                              const QString &) {
        // Any answer but Yes cancels the send.
        cancelar = Dialogos::Mensaje(
                       QStringLiteral("Ya ha realizado al menos un envío para la dependencia "
                                      "%1, a %2 %3, para el período de referencia ¿Desea "
                                      "continuar?")
                           .arg(dep.descripcion, descripcionTipo, canal.descripcion),
                       QStringLiteral("Ordenes de Cobranza"), Dialogos::Icono::Pregunta,
                       Dialogos::Botones::SiNo) != Dialogos::Respuesta::Si;
    };
    // Checked before generating, so an empty selection throws EProcesadorCobranza without touching
    // the processor's output.
    if (envio.empty())
        throw EProcesadorCobranza(QStringLiteral("No hay socios para incluir en la orden de "
                                                 "cobranza"));
    // On false the lines keep no order number and the last send stays empty.
    if (!p->GenerarOrdenCobranza(Currency::DesdeCentavos(total)))
        return false;
    // The lines sent show the order they went in, and are not sent again.
    CargarOrdenesGeneradas();
    QString numero;
    // The list is reloaded to find the new order's number by voucher id; the last match wins. With
    // no match the number stays empty and the lines remain sendable.
    for (const TOrdenGenerada &o : std::as_const(m_ordenes))
        if (o.idComprob == p->IdComprobante())
            numero = o.numero;
    for (size_t i : envio)
        m_lineas[i].nord = numero;
    // The files to deliver: not the work files a processor builds them from (".tmp").
    QStringList archivos;
    // Only files that exist on disk are kept.
    for (const QString &a : p->ArchivosEscritos())
        if (QFileInfo::exists(a) && !a.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive))
            archivos << a;
    m_ultimoEnvio = {p->IdComprobante(), numero, archivos, int(envio.size()),
                     Currency::DesdeCentavos(total)};
    return true;
}

std::unique_ptr<TProcesadorCobranza> TOrdenCobranza::ProcesadorDeOrden(const TOrdenGenerada &orden)
{
    const QString nombre =
        Servicio().ProcesadorCobranzaAnalitica(orden.tipoAnalitica, orden.idAnalitica);
    auto p = TProcesadorCobranzaFactory::CrearProcesador(nombre);
    p->AsignarMutual(&m);
    p->IdAnalitica = orden.idAnalitica;
    return p;
}

// Each visible line becomes one text row: the member id, then columns 0 to 9 of SubItems, each
// followed by a tab. The result is false when the file cannot be opened or a write fails.
bool TOrdenCobranza::EnviarAArchivo(const QString &ruta) const
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream t(&f);
    for (size_t i : m_visibles) {
        const TLineaOrdenCobranza &l = m_lineas[i];
        const QStringList s = l.SubItems();
        t << l.idSocio << '\t';
        for (int k = 0; k <= 9; ++k)
            t << s[k] << '\t';
        t << '\n';
    }
    return f.error() == QFileDevice::NoError;
}
