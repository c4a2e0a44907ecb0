/*
 * Keeps an in-memory copy of the fiscal years and their accounting periods for editing, and writes
 * every pending edit in one unit. Each row holds the value being edited, the value as read (leido)
 * and a row state: Alta for rows added here, Modificacion for changed rows, Baja for stored rows
 * removed, and BajaNueva for added rows removed before saving. Cargar reads the years; a year's
 * periods are read only when LeerPeriodos runs on selection or removal, and are merged with the
 * pending rows. Grabar writes the states in a fixed order and then resets every remaining row to
 * SinCambios.
 */
#include "accounting/UEdicionEjercicios.h"

#include "core/uPeriodo.h"

#include <algorithm>

QChar TextoEstadoFila(TEstadoFila estado)
{
    // The enumerator's value is used directly as the character code.
    return QLatin1Char(static_cast<char>(estado));
}

QString TFilaEjercicio::Desde() const
{
    return PeriodoAMesAnio(ejercicio.desde);
}

QString TFilaEjercicio::Hasta() const
{
    return PeriodoAMesAnio(ejercicio.hasta);
}

QString TFilaPeriodo::Nombre() const
{
    return PeriodoAMesAnio(periodo.periodo);
}

QString PeriodoDeMesAnio(const QString &mesAnio)
{
    TPeriodo p;
    // Every caller that turns month/year input into period text goes through here, so each such
    // input gets the year check below.
    p.AsignarTextoMesAnio(mesAnio);
    // Stored as six characters: the year has four digits.
    if (p.Anio() < 1000 || p.Anio() > 9999)
        throw EValida(QStringLiteral("El año %1 no es válido").arg(p.Anio()));
    return p.Texto();
}

TEdicionEjercicios::TEdicionEjercicios(CMutual &mutual) : m_servicio(mutual) {}

void TEdicionEjercicios::Cargar()
{
    // Reads before clearing, so a read that throws leaves the previous lists intact.
    const QList<TEjercicio> leidos = m_servicio.Ejercicios();
    m_ejercicios.clear();
    m_periodos.clear();
    m_seleccionado = -1;
    // Periods are not read here but per year by LeerPeriodos; the selection is cleared because the
    // old index no longer applies.
    for (const TEjercicio &e : leidos)
        m_ejercicios.append({e, e, TEstadoFila::SinCambios});
}

QList<int> TEdicionEjercicios::EjerciciosVisibles() const
{
    // Indices are into m_ejercicios, which keeps removed rows until Grabar, so a position on
    // screen and an index differ once a row is removed.
    QList<int> r;
    for (int i = 0; i < m_ejercicios.size(); ++i)
        if (m_ejercicios[i].Visible())
            r.append(i);
    return r;
}

QList<int> TEdicionEjercicios::PeriodosVisibles() const
{
    QList<int> r;
    if (m_seleccionado < 0)
        return r;
    const QString &nombre = m_ejercicios[m_seleccionado].ejercicio.nombre;
    for (int i = 0; i < m_periodos.size(); ++i)
        if (m_periodos[i].Visible() && m_periodos[i].periodo.ejercicio == nombre)
            r.append(i);
    // Only the returned indices are sorted, by the stored period text; m_periodos itself keeps its
    // insertion order.
    std::sort(r.begin(), r.end(), [this](int a, int b) {
        return m_periodos[a].periodo.periodo < m_periodos[b].periodo.periodo;
    });
    return r;
}

int TEdicionEjercicios::BuscarEjercicio(const QString &nombre) const
{
    for (int i = 0; i < m_ejercicios.size(); ++i)
        if (m_ejercicios[i].Visible() && m_ejercicios[i].ejercicio.nombre == nombre)
            return i;
    return -1;
}

int TEdicionEjercicios::BuscarPeriodo(const QString &periodo) const
{
    // Searches the visible periods of every year, so a period's text must be unique across years,
    // not only within one.
    for (int i = 0; i < m_periodos.size(); ++i)
        if (m_periodos[i].Visible() && m_periodos[i].periodo.periodo == periodo)
            return i;
    return -1;
}

void TEdicionEjercicios::LeerPeriodos(int indice)
{
    const TFilaEjercicio &fila = m_ejercicios[indice];
    if (fila.leido.nombre.isEmpty())
        return; // added here: nothing stored yet
    const QList<TPeriodoContable> guardados = m_servicio.PeriodosEjercicio(fila.leido.nombre);
    // Unchanged rows of the year are replaced by what is stored now; pending rows stay.
    QList<TFilaPeriodo> periodos;
    // Uses the read year name because the edited name may already differ from it.
    for (const TFilaPeriodo &p : std::as_const(m_periodos))
        if (p.estado != TEstadoFila::SinCambios || p.leido.ejercicio != fila.leido.nombre)
            periodos.append(p);
    for (const TPeriodoContable &g : guardados) {
        // A stored period is skipped when any kept row other than BajaNueva has the same period
        // text, so an edited or Baja row for it is not replaced; a BajaNueva row never reached
        // storage and does not hide the stored one.
        const bool pendiente = std::any_of(periodos.cbegin(), periodos.cend(), [&](const auto &p) {
            return p.estado != TEstadoFila::BajaNueva && p.periodo.periodo == g.periodo;
        });
        if (pendiente)
            continue;
        TFilaPeriodo nueva{g, g, TEstadoFila::SinCambios};
        nueva.periodo.ejercicio = fila.ejercicio.nombre; // the year's name as edited here
        periodos.append(nueva);
    }
    m_periodos = periodos;
}

void TEdicionEjercicios::SeleccionarEjercicio(int indice)
{
    // An out-of-range or invisible index clears the selection instead of failing.
    m_seleccionado = (indice >= 0 && indice < m_ejercicios.size() && m_ejercicios[indice].Visible())
                         ? indice
                         : -1;
    if (m_seleccionado >= 0)
        LeerPeriodos(m_seleccionado);
}

bool TEdicionEjercicios::PuedeQuitarPeriodo(int indice) const
{
    return indice >= 0 && indice < m_periodos.size() && m_periodos[indice].Visible() &&
           m_periodos[indice].Abierto();
}

bool TEdicionEjercicios::PuedeCerrarPeriodo(int indice) const
{
    if (indice < 0 || indice >= m_periodos.size())
        return false;
    const TFilaPeriodo &p = m_periodos[indice];
    const int e = BuscarEjercicio(p.periodo.ejercicio);
    // A period equal to its year's first month can always be closed.
    if (e >= 0 && m_ejercicios[e].ejercicio.desde == p.periodo.periodo)
        return true;
    const int enLista = BuscarPeriodo(p.periodo.periodo);
    return enLista >= 0 && m_periodos[enLista].Abierto();
}

bool TEdicionEjercicios::HayCambios() const
{
    // Counts BajaNueva rows too, although Grabar writes nothing for them.
    return std::any_of(m_ejercicios.cbegin(), m_ejercicios.cend(),
                       [](const auto &f) { return f.estado != TEstadoFila::SinCambios; }) ||
           std::any_of(m_periodos.cbegin(), m_periodos.cend(),
                       [](const auto &f) { return f.estado != TEstadoFila::SinCambios; });
}

namespace {

void ValidarNombreEjercicio(const QString &nombre)
{
    // Only the emptiness check trims; the 20-character limit counts leading and trailing spaces.
    if (nombre.trimmed().isEmpty())
        throw EValida(QStringLiteral("Debe ingresar el nombre del ejercicio"));
    if (nombre.size() > 20)
        throw EValida(
            QStringLiteral("El nombre del ejercicio no puede tener más de 20 caracteres"));
}

} // namespace

void TEdicionEjercicios::ValidarRango(const QString &desde, const QString &hasta)
{
    if (PeriodoDeMesAnio(desde) > PeriodoDeMesAnio(hasta))
        throw EValida(
            QStringLiteral("El periodo de comienzo no puede ser posterior al de finalización"));
}

std::pair<QString, QString> TEdicionEjercicios::RangoInicial(const QDate &hoy)
{
    // Default range for a new year: the current month and the month after it, as month/year text.
    TPeriodo p(hoy);
    const QString desde = PeriodoAMesAnio(p.Texto());
    p.SiguienteMes();
    return {desde, PeriodoAMesAnio(p.Texto())};
}

void TEdicionEjercicios::AgregarEjercicio(const QString &nombre, const QString &desde,
                                          const QString &hasta)
{
    ValidarNombreEjercicio(nombre);
    ValidarRango(desde, hasta);
    const QString d = PeriodoDeMesAnio(desde), h = PeriodoDeMesAnio(hasta);
    // The name check sees only visible rows, so a name removed in this session can be reused;
    // Grabar removes before it adds.
    if (BuscarEjercicio(nombre) >= 0)
        throw EValida(QStringLiteral("Ya existe un ejercicio con el nombre %1").arg(nombre));
    for (const TFilaEjercicio &f : std::as_const(m_ejercicios))
        if (f.Visible() && !(d > f.ejercicio.hasta) && !(h < f.ejercicio.desde))
            throw EValida(QStringLiteral("El ejercicio se solapa con ejercicios existentes"));
    TEjercicio e;
    e.nombre = nombre;
    e.desde = d;
    e.hasta = h;
    e.estado = m_servicio.EstadoEjercicioNuevo();
    e.estadoDescripcion = m_servicio.DescripcionEstado(e.estado);
    e.cierre = false;
    // The read copy stays empty, and LeerPeriodos takes an empty read name to mean nothing is
    // stored for this year.
    m_ejercicios.append({e, TEjercicio{}, TEstadoFila::Alta});
}

void TEdicionEjercicios::ModificarEjercicio(int indice, const QString &nombre)
{
    if (indice < 0 || indice >= m_ejercicios.size() || !m_ejercicios[indice].Visible())
        return;
    ValidarNombreEjercicio(nombre);
    TFilaEjercicio &fila = m_ejercicios[indice];
    const QString anterior = fila.ejercicio.nombre;
    if (nombre == anterior)
        return;
    if (BuscarEjercicio(nombre) >= 0)
        throw EValida(QStringLiteral("Ya existe un ejercicio con el nombre %1").arg(nombre));
    fila.ejercicio.nombre = nombre;
    // A row added since the last save is still inserted, now under its new name.
    if (fila.estado == TEstadoFila::SinCambios)
        fila.estado = TEstadoFila::Modificacion;
    // Unchanged, added and changed periods of the year follow the new name; Baja and BajaNueva
    // rows keep the old one.
    for (TFilaPeriodo &p : m_periodos)
        if (p.periodo.ejercicio == anterior && p.estado != TEstadoFila::BajaNueva &&
            p.estado != TEstadoFila::Baja)
            p.periodo.ejercicio = nombre;
}

void TEdicionEjercicios::QuitarEjercicio(int indice)
{
    if (indice < 0 || indice >= m_ejercicios.size() || !m_ejercicios[indice].Visible())
        return;
    // Reads the year's stored periods first, so the closed-period check and the removal below also
    // cover periods never displayed.
    LeerPeriodos(indice);
    const QString nombre = m_ejercicios[indice].ejercicio.nombre;
    for (const TFilaPeriodo &p : std::as_const(m_periodos))
        if (p.Visible() && p.periodo.ejercicio == nombre && !p.Abierto())
            throw EValida(
                QStringLiteral("No se puede eliminar un ejercicio con periodos cerrados"));
    auto quitar = [](TEstadoFila &estado) {
        // An added row becomes BajaNueva and is never written; a stored row becomes Baja and
        // Grabar deletes it through its read copy.
        estado = estado == TEstadoFila::Alta ? TEstadoFila::BajaNueva : TEstadoFila::Baja;
    };
    quitar(m_ejercicios[indice].estado);
    for (TFilaPeriodo &p : m_periodos)
        if (p.Visible() && p.periodo.ejercicio == nombre)
            quitar(p.estado);
    if (m_seleccionado == indice)
        m_seleccionado = -1;
}

void TEdicionEjercicios::AgregarPeriodo(const QString &nombre, bool cerrado)
{
    if (m_seleccionado < 0)
        throw EValida(QStringLiteral("Debe seleccionar un ejercicio"));
    const QString periodo = PeriodoDeMesAnio(nombre);
    const TEjercicio &e = m_ejercicios[m_seleccionado].ejercicio;
    // The period must be unique among all visible periods and lie within the selected year's first
    // and last months, both included.
    if (BuscarPeriodo(periodo) >= 0)
        throw EValida(
            QStringLiteral("Ya existe un período con el nombre %1").arg(PeriodoAMesAnio(periodo)));
    if (periodo < e.desde || periodo > e.hasta)
        throw EValida(QStringLiteral("El periodo %1 no puede corresponder al ejercicio %2")
                          .arg(PeriodoAMesAnio(periodo), e.nombre));
    TPeriodoContable p{periodo, cerrado ? QStringLiteral("C") : QStringLiteral("A"), e.nombre};
    m_periodos.append({p, TPeriodoContable{}, TEstadoFila::Alta});
}

void TEdicionEjercicios::ModificarPeriodo(int indice, bool cerrado)
{
    if (indice < 0 || indice >= m_periodos.size() || !m_periodos[indice].Visible())
        return;
    TFilaPeriodo &p = m_periodos[indice];
    // Nothing to do when the period already has the requested state; only closing is checked,
    // reopening is always allowed.
    if (cerrado == !p.Abierto())
        return;
    if (cerrado && !PuedeCerrarPeriodo(indice))
        throw EValida(QStringLiteral("No se puede cerrar el período"));
    p.periodo.estado = cerrado ? QStringLiteral("C") : QStringLiteral("A");
    if (p.estado == TEstadoFila::SinCambios)
        p.estado = TEstadoFila::Modificacion;
}

void TEdicionEjercicios::QuitarPeriodo(int indice)
{
    if (indice < 0 || indice >= m_periodos.size() || !m_periodos[indice].Visible())
        return;
    TFilaPeriodo &p = m_periodos[indice];
    if (!p.Abierto())
        throw EValida(QStringLiteral("No se puede quitar un período cerrado"));
    // Only this one row changes state; the year's row is left as it is.
    p.estado = p.estado == TEstadoFila::Alta ? TEstadoFila::BajaNueva : TEstadoFila::Baja;
}

void TEdicionEjercicios::Grabar()
{
    // The unit may run again after a deadlock: it only reads the rows.
    m_servicio.Mutual().EjecutarEnTransaccion([this] {
        // Removals first, so that a name or a period removed and added again is free; a
        // period's change before its year's new name, which then moves the unchanged ones.
        for (const TFilaPeriodo &p : std::as_const(m_periodos))
            if (p.estado == TEstadoFila::Baja)
                m_servicio.BorrarPeriodo(p.leido);
        for (const TFilaPeriodo &p : std::as_const(m_periodos))
            if (p.estado == TEstadoFila::Modificacion)
                m_servicio.ModificarPeriodo(p.leido, p.periodo);
        for (const TFilaEjercicio &e : std::as_const(m_ejercicios))
            if (e.estado == TEstadoFila::Baja)
                m_servicio.BorrarEjercicio(e.leido);
        for (const TFilaEjercicio &e : std::as_const(m_ejercicios))
            if (e.estado == TEstadoFila::Modificacion)
                m_servicio.ModificarEjercicio(e.leido, e.ejercicio);
        for (const TFilaEjercicio &e : std::as_const(m_ejercicios))
            if (e.estado == TEstadoFila::Alta)
                m_servicio.AltaEjercicio(e.ejercicio);
        for (const TFilaPeriodo &p : std::as_const(m_periodos))
            if (p.estado == TEstadoFila::Alta)
                m_servicio.AltaPeriodo(p.periodo);
    });
    // Committed: what the lists show is what is stored.
    const QString seleccionado =
        m_seleccionado >= 0 ? m_ejercicios[m_seleccionado].ejercicio.nombre : QString();
    QList<TFilaEjercicio> ejercicios;
    for (TFilaEjercicio e : std::as_const(m_ejercicios))
        if (e.Visible()) {
            e.leido = e.ejercicio;
            e.estado = TEstadoFila::SinCambios;
            ejercicios.append(e);
        }
    QList<TFilaPeriodo> periodos;
    for (TFilaPeriodo p : std::as_const(m_periodos))
        if (p.Visible()) {
            p.leido = p.periodo;
            p.estado = TEstadoFila::SinCambios;
            periodos.append(p);
        }
    m_ejercicios = ejercicios;
    m_periodos = periodos;
    m_seleccionado = seleccionado.isEmpty() ? -1 : BuscarEjercicio(seleccionado);
}
