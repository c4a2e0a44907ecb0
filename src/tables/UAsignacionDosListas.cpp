/*
 * Implements the two-list assignment model and its two users. TDosListas keeps free and assigned
 * items, each with a pending state. Asignar, Quitar and CambiarDatos update that state. Grabar
 * replays it inside one transaction, deletions first and then inserts and updates, through steps
 * the caller supplies. TEdicionFormasPorOpcion loads the screens that take means of
 * collection/payment and fills the lists for the chosen screen. It writes formas_forms rows with
 * sign, limit, date control and legend. TEdicionDependenciasPorLugar does the same for
 * dependen_lugar, keyed by a three-character place. Each editor's Elegir must load the lists
 * before its Grabar has anything to write.
 */
#include "tables/UAsignacionDosListas.h"

#include "data/uSQL.h"

#include <QRegularExpression>

QString TextoEstado(TEstadoAsignacion estado)
{
    switch (estado) {
    case TEstadoAsignacion::Alta:
        return QStringLiteral("ALTA");
    case TEstadoAsignacion::Baja:
        return QStringLiteral("BAJA");
    case TEstadoAsignacion::Modificacion:
        return QStringLiteral("MODIF");
    case TEstadoAsignacion::Ignorar:
        break;
    }
    // Ignorar ends here, as does any value outside the enum.
    return QStringLiteral("IGNOR");
}

// ---- the two lists ----

void TDosListas::Cargar(QList<TItemAsignacion> libres, QList<TItemAsignacion> asignados)
{
    m_libres = std::move(libres);
    m_asignados = std::move(asignados);
    for (auto *lista : {&m_libres, &m_asignados})
        for (TItemAsignacion &i : *lista) {
            // Every loaded item starts clean: it has no pending state, and its current data become
            // the baseline that Asignar compares against later.
            i.estado = TEstadoAsignacion::Ignorar;
            i.original = i.datos;
        }
}

int TDosListas::Asignar(int indiceLibre)
{
    // An index out of range returns -1 and leaves both lists unchanged.
    if (indiceLibre < 0 || indiceLibre >= m_libres.size())
        return -1;
    TItemAsignacion item = m_libres.takeAt(indiceLibre);
    // A BAJA item was read as assigned and is coming back. It returns to IGNOR when its data still
    // match what was read, and to MODIF when they were edited before removal. Any other item, such
    // as one read as free, becomes ALTA.
    if (item.estado == TEstadoAsignacion::Baja)
        item.estado = item.datos == item.original ? TEstadoAsignacion::Ignorar
                                                  : TEstadoAsignacion::Modificacion;
    else
        item.estado = TEstadoAsignacion::Alta;
    m_asignados.append(item);
    // The item is appended last, so the returned index is the old count: 3 when three items were
    // already assigned.
    return int(m_asignados.size()) - 1;
}

int TDosListas::Quitar(int indiceAsignado)
{
    if (indiceAsignado < 0 || indiceAsignado >= m_asignados.size())
        return -1;
    TItemAsignacion item = m_asignados.takeAt(indiceAsignado);
    // Removing an item added in this session (ALTA) cancels it back to IGNOR. IGNOR and MODIF
    // items become BAJA, so their rows are deleted on save.
    item.estado = item.estado == TEstadoAsignacion::Alta ? TEstadoAsignacion::Ignorar
                                                         : TEstadoAsignacion::Baja;
    m_libres.append(item);
    return int(m_libres.size()) - 1;
}

void TDosListas::CambiarDatos(int indiceAsignado, const QHash<QString, QString> &datos)
{
    if (indiceAsignado < 0 || indiceAsignado >= m_asignados.size())
        return;
    TItemAsignacion &item = m_asignados[indiceAsignado];
    // Identical data change nothing, so an unchanged edit leaves IGNOR alone.
    if (item.datos == datos)
        return;
    item.datos = datos;
    // Only IGNOR turns into MODIF: ALTA stays ALTA because the insert carries the new data. Data
    // edited back to the original keep MODIF.
    if (item.estado == TEstadoAsignacion::Ignorar)
        item.estado = TEstadoAsignacion::Modificacion;
}

bool TDosListas::HayPendientes() const
{
    // Returns true at the first item in either list whose state is not IGNOR.
    for (const auto *lista : {&m_libres, &m_asignados})
        for (const TItemAsignacion &i : *lista)
            if (i.estado != TEstadoAsignacion::Ignorar)
                return true;
    return false;
}

void TDosListas::Grabar(TNucleo &nucleo, const TPasos &pasos)
{
    // Records the pass that was running when an exception escaped, so the error can say whether
    // the deletions or the inserts and updates failed.
    int paso = 0;
    try {
        nucleo.EjecutarEnTransaccion([&] {
            paso = 0;
            // Only the free list can hold BAJA, since Quitar is the only way into that state.
            for (const TItemAsignacion &i : std::as_const(m_libres))
                if (i.estado == TEstadoAsignacion::Baja)
                    pasos.baja(i);
            paso = 1;
            for (const TItemAsignacion &i : std::as_const(m_asignados)) {
                // The modificacion step is optional; when it is absent, MODIF items are skipped,
                // as with the place editor, which sets only baja and alta.
                if (i.estado == TEstadoAsignacion::Alta)
                    pasos.alta(i);
                else if (i.estado == TEstadoAsignacion::Modificacion && pasos.modificacion)
                    pasos.modificacion(i);
            }
        });
    } catch (const std::exception &e) {
        // Rethrown with the pass number; the state reset below is skipped, so every pending change
        // stays for another attempt.
        throw EGrabacionAsignaciones(paso, MensajeDe(e));
    }
    // Reached only after the transaction function returns. Items become clean again with their
    // current data as the new baseline, as in Cargar.
    for (auto *lista : {&m_libres, &m_asignados})
        for (TItemAsignacion &i : *lista) {
            i.estado = TEstadoAsignacion::Ignorar;
            i.original = i.datos;
        }
}

// ---- means of collection/payment allowed on each screen ----

namespace {

// Every record of a list (code and description) as an item, and the assigned ones' codes taken
// out of them with their descriptions.
QList<TItemAsignacion> Items(const cRecSet *f, const QString &clave)
{
    QList<TItemAsignacion> l;
    // Walks the record chain until null; a null start gives an empty list. Each item starts as
    // IGNOR with empty data.
    for (; f; f = f->Siguiente())
        l.append({Valor(f, clave),
                  Valor(f, QStringLiteral("descripcion")),
                  TEstadoAsignacion::Ignorar,
                  {},
                  {}});
    return l;
}

TItemAsignacion Tomar(QList<TItemAsignacion> &todas, const QString &id)
{
    // An id missing from todas still yields an item, with the id itself as its text. A found item
    // is removed from todas so that it is not also listed as free.
    TItemAsignacion item{id, id, TEstadoAsignacion::Ignorar, {}, {}};
    for (int i = 0; i < todas.size(); ++i)
        if (todas[i].id == id)
            item.texto = todas.takeAt(i).texto;
    return item;
}

// Keys of each item's datos hash; they match the formas_forms column names used in the statements
// below.
const QString kSigno = QStringLiteral("signo_importe");
const QString kTope = QStringLiteral("tope_importe");
const QString kControl = QStringLiteral("control_fecha");
const QString kLeyenda = QStringLiteral("leyenda");

QHash<QString, QString> ComoDatos(const TDatosFormaOpcion &d)
{
    // Packs the four fields under those keys; Datos unpacks them the other way.
    return {{kSigno, d.signo}, {kTope, d.tope}, {kControl, d.control}, {kLeyenda, d.leyenda}};
}

} // namespace

bool TDatosFormaOpcion::Completo() const
{
    // Sign, control and legend must be non-empty and the limit must have non-blank text; "0.00"
    // counts as complete.
    return !signo.isEmpty() && !tope.trimmed().isEmpty() && !control.isEmpty() &&
           !leyenda.isEmpty();
}

TEdicionFormasPorOpcion::TEdicionFormasPorOpcion(CMutual &mutual) : m(mutual) {}

QList<TOpcionElegible> TEdicionFormasPorOpcion::Signos()
{
    // The one-letter values are what signo_importe stores and what CambiarDatos checks the limit
    // against.
    return {{QStringLiteral("P"), QStringLiteral("Positivo")},
            {QStringLiteral("N"), QStringLiteral("Negativo")},
            {QStringLiteral("I"), QStringLiteral("Ignorar")}};
}

void TEdicionFormasPorOpcion::CargarControles()
{
    m_controles.clear();
    const QList<QPair<QString, QString>> controles = {
        {QStringLiteral("CONT_ANTE"), QStringLiteral("Anterior")},
        {QStringLiteral("CONT_POST"), QStringLiteral("Posterior")},
        {QStringLiteral("CONT_IGUAL"), QStringLiteral("Igual")},
        {QStringLiteral("CONT_IGNOR"), QStringLiteral("Ignorar")}};
    for (const auto &[definicion, texto] : controles)
        m_controles.append({m.Definicion(definicion), texto});
}

void TEdicionFormasPorOpcion::CargarOpciones()
{
    m_opciones.clear();
    // Reloading drops the chosen screen and its lists, pending changes included.
    m_opcion = -1;
    m_listas.Limpiar();
    // Only forms flagged tiene_cobro_pago, sorted by description; each becomes an option whose
    // value is its id.
    auto r = m.Consultar(QStringLiteral("select *  from forms where ") +
                         m.CondBooleana(QStringLiteral("tiene_cobro_pago"), true) +
                         QStringLiteral(" order by descripcion"));
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        m_opciones.append(
            {Valor(f, QStringLiteral("id")), Valor(f, QStringLiteral("descripcion"))});
}

void TEdicionFormasPorOpcion::Elegir(int indice, const TAlFallarCarga &alFallar)
{
    // Any index out of range, e.g. -1 from an empty chooser, leaves nothing chosen and both lists
    // empty.
    m_opcion = indice >= 0 && indice < m_opciones.size() ? indice : -1;
    m_listas.Limpiar();
    if (m_opcion < 0)
        return;
    QList<TItemAsignacion> todas;
    // A failed read is reported through alFallar and leaves the lists empty, while the screen
    // stays chosen.
    try {
        auto r = TServicioTablas(m).Listar(TTablaRef::FormasCobroPago);
        todas = Items(r.get(), QStringLiteral("id_forma_cobropago"));
    } catch (const std::exception &e) {
        alFallar(QStringLiteral("No se pudieron buscar las formas de cobro/pago"), e);
        return;
    }
    QList<TItemAsignacion> asignadas;
    try {
        // Each assigned row is taken out of todas, so what remains there forms the free list.
        auto r = m.Consultar(QStringLiteral("select *  from formas_forms where id_formulario=") +
                             ComillasSQL(m_opciones[m_opcion].valor));
        for (const cRecSet *f = r.get(); f; f = f->Siguiente()) {
            TItemAsignacion item = Tomar(todas, Valor(f, QStringLiteral("id_forma")));
            // A stored limit that parses as an amount is rewritten with Texto(2); text that does
            // not parse is kept as read.
            const auto tope = Currency::DesdeTexto(Valor(f, kTope));
            item.datos = ComoDatos({Valor(f, kSigno), tope ? tope->Texto(2) : Valor(f, kTope),
                                    Valor(f, kControl), Valor(f, kLeyenda)});
            asignadas.append(item);
        }
    } catch (const std::exception &e) {
        alFallar(QStringLiteral("No se pudieron buscar la formas de cobro/pago de la opción"), e);
        return;
    }
    // Cargar marks every item IGNOR and records these data as the baseline.
    m_listas.Cargar(todas, asignadas);
}

TDatosFormaOpcion TEdicionFormasPorOpcion::Datos(const TItemAsignacion &item)
{
    // Missing keys give empty strings, which Completo treats as not chosen.
    return {item.datos.value(kSigno), item.datos.value(kTope), item.datos.value(kControl),
            item.datos.value(kLeyenda)};
}

void TEdicionFormasPorOpcion::CambiarDatos(int indiceAsignado, const TDatosFormaOpcion &datos)
{
    // A blank limit skips these checks, so it is not rejected here.
    if (!datos.tope.trimmed().isEmpty()) {
        // Accepts an optional minus, one to ten integer digits and up to two decimals: "-12.5"
        // matches, while "1,000" and "3.456" do not.
        static const QRegularExpression forma(QStringLiteral("^-?\\d{1,10}(\\.\\d{1,2})?$"));
        const auto tope = Currency::DesdeTexto(datos.tope);
        const bool contradice =
            tope && ((datos.signo == QLatin1String("P") && *tope < Currency()) ||
                     (datos.signo == QLatin1String("N") && *tope > Currency()));
        // Throwing before the store leaves the item's data and state untouched.
        if (!forma.match(datos.tope.trimmed()).hasMatch() || !tope || contradice)
            throw EValida(QStringLiteral("El importe ingresado es inválido"));
    }
    TDatosFormaOpcion d = datos;
    // Accepted limits are stored in their Texto(2) form, so the equality check in TDosListas
    // compares normalised text.
    if (const auto tope = Currency::DesdeTexto(d.tope))
        d.tope = tope->Texto(2);
    m_listas.CambiarDatos(indiceAsignado, ComoDatos(d));
}

bool TEdicionFormasPorOpcion::PuedeGrabar() const
{
    // With no screen chosen there is nothing to save.
    if (m_opcion < 0)
        return false;
    // Only assigned items are checked; free BAJA items are deleted by key and need no data.
    for (const TItemAsignacion &i : m_listas.Asignados())
        if (!Datos(i).Completo())
            return false;
    return true;
}

void TEdicionFormasPorOpcion::Grabar()
{
    if (m_opcion < 0)
        return;
    // The screen id is quoted once and reused in every statement.
    const QString opcion = ComillasSQL(m_opciones[m_opcion].valor);
    // Inserts and updates check completeness again inside the transaction; a missing field throws
    // EValida naming the means' id and stops the save.
    const auto literales = [](const TItemAsignacion &i) {
        const TDatosFormaOpcion d = Datos(i);
        if (!d.Completo())
            throw EValida(QStringLiteral("Faltan datos de la forma de cobro/pago %1").arg(i.id));
        return d;
    };
    TDosListas::TPasos pasos;
    // The steps capture locals by reference; m_listas.Grabar below calls them while those locals
    // are still alive.
    pasos.baja = [&](const TItemAsignacion &i) {
        m.Ejecutar(QStringLiteral("delete from formas_forms where id_formulario=") + opcion +
                   QStringLiteral(" and id_forma=") + ComillasSQL(i.id));
    };
    // The limit is written unquoted, as the Texto(2) form of the parsed amount.
    pasos.alta = [&](const TItemAsignacion &i) {
        const TDatosFormaOpcion d = literales(i);
        m.Ejecutar(
            QStringLiteral("insert into formas_forms (id_formulario, id_forma, "
                           "signo_importe, tope_importe, control_fecha,  leyenda)  values (") +
            opcion + QStringLiteral(", ") + ComillasSQL(i.id) + QStringLiteral(", ") +
            ComillasSQL(d.signo) + QStringLiteral(", ") + Currency::DesdeTexto(d.tope)->Texto(2) +
            QStringLiteral(", ") + ComillasSQL(d.control) + QStringLiteral(", ") +
            ComillasSQL(d.leyenda) + QLatin1Char(')'));
    };
    // Rewrites all four data columns of the row for this screen and means.
    pasos.modificacion = [&](const TItemAsignacion &i) {
        const TDatosFormaOpcion d = literales(i);
        m.Ejecutar(QStringLiteral("update formas_forms set signo_importe=") + ComillasSQL(d.signo) +
                   QStringLiteral(", tope_importe=") + Currency::DesdeTexto(d.tope)->Texto(2) +
                   QStringLiteral(", control_fecha=") + ComillasSQL(d.control) +
                   QStringLiteral(", leyenda=") + ComillasSQL(d.leyenda) +
                   QStringLiteral(" where id_formulario=") + opcion +
                   QStringLiteral(" and id_forma=") + ComillasSQL(i.id));
    };
    // The steps run inside one transaction, and the pending states are cleared only if it
    // succeeds.
    m_listas.Grabar(m, pasos);
}

// ---- employers served by each installation place ----

TEdicionDependenciasPorLugar::TEdicionDependenciasPorLugar(CMutual &mutual) : m(mutual) {}

void TEdicionDependenciasPorLugar::CargarLugares()
{
    // Clears the place and lists, then reads the places already present in dependen_lugar; a place
    // with no rows yet is absent until Elegir adds it.
    m_lugares.clear();
    m_lugar.clear();
    m_listas.Limpiar();
    auto r = m.Consultar(QStringLiteral("select distinct idlugarinstal from dependen_lugar"));
    for (const cRecSet *f = r.get(); f; f = f->Siguiente())
        m_lugares.append(Valor(f, QStringLiteral("idlugarinstal")));
}

bool TEdicionDependenciasPorLugar::Elegir(const QString &lugar, const TAlFallarCarga &alFallar)
{
    m_listas.Limpiar();
    m_lugar.clear();
    // The code must have exactly three characters and no blanks at either end: "AB " and " AB" are
    // rejected, while "A B" passes.
    if (lugar.size() != 3 || lugar.trimmed().size() != 3)
        return false;
    m_lugar = lugar;
    // A new code joins the chooser at once, before any of its rows is saved.
    if (!m_lugares.contains(lugar))
        m_lugares.append(lugar);
    QList<TItemAsignacion> todas;
    try {
        auto r = TServicioTablas(m).Listar(TTablaRef::Dependencias);
        todas = Items(r.get(), QStringLiteral("id_analitica"));
    } catch (const std::exception &e) {
        alFallar(QStringLiteral("No se pudieron buscar las dependencias"), e);
        // Read failures still return true: the code was valid, so the place stays chosen with
        // empty lists.
        return true;
    }
    QList<TItemAsignacion> asignadas;
    try {
        auto r = m.Consultar(
            QStringLiteral("select iddependen  from dependen_lugar where idlugarinstal=") +
            ComillasSQL(lugar));
        for (const cRecSet *f = r.get(); f; f = f->Siguiente()) {
            // Only the ids are read; Tomar takes their descriptions from the full list.
            asignadas.append(Tomar(todas, Valor(f, QStringLiteral("iddependen"))));
        }
    } catch (const std::exception &e) {
        alFallar(QStringLiteral("No se pudieron buscar las dependencias del Lugar de Instalación"),
                 e);
        return true;
    }
    m_listas.Cargar(todas, asignadas);
    return true;
}

void TEdicionDependenciasPorLugar::Grabar()
{
    // With no place chosen there is nothing to save.
    if (m_lugar.isEmpty())
        return;
    const QString lugar = ComillasSQL(m_lugar);
    TDosListas::TPasos pasos;
    // There is no modificacion step, because these rows hold only the key pair.
    pasos.baja = [&](const TItemAsignacion &i) {
        m.Ejecutar(QStringLiteral("delete from dependen_lugar where idlugarinstal=") + lugar +
                   QStringLiteral(" and iddependen=") + ComillasSQL(i.id));
    };
    pasos.alta = [&](const TItemAsignacion &i) {
        m.Ejecutar(QStringLiteral("insert into dependen_lugar(idlugarinstal,iddependen) values (") +
                   lugar + QStringLiteral(",") + ComillasSQL(i.id) + QLatin1Char(')'));
    };
    m_listas.Grabar(m, pasos);
}
