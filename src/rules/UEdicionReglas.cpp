/*
 * Holds an editable copy of the collection interpreter's rule sets, with their rules, conditions
 * and assignments, and a table of shared operands counted by reference. It tracks what each record
 * must do at save time, and writes every pending change in one transaction. Cargar fills the unit
 * from the rules service. Panels then change records through the Crear, Guardar, Asignar and
 * Eliminar methods, which edit m_datos and set each record's state. TextoMostrado and
 * TextoGuardado convert between the stored form, which holds criterion names, and the display
 * form, which holds "(description)". Grabar checks every live record, writes operands first so new
 * condition sides can be mapped to real row ids, then writes each set downward, and finally
 * empties the unit.
 */
#include "rules/UEdicionReglas.h"

#include "core/uTipos.h"
#include "rules/UFormulaReglas.h"

#include <algorithm>

namespace EdicionReglas {

namespace {

// Placeholder ids for new sets ("[Nuevo]") and for new rules and assignments ("[Nueva]").
// GrabarJuego passes the ids that the service returns down to the rows below, so a rule's
// placeholder never reaches its conditions.
const QString kNuevo = QStringLiteral("[Nuevo]");
const QString kNueva = QStringLiteral("[Nueva]");
const QString kAnd = QStringLiteral("AND");
// The only operators accepted. GuardarCondicion and Grabar treat a condition with any other
// operator as incomplete.
const QStringList kOperadores = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                 QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};

// Trims the text before parsing, so " 12 " gives 12. Empty text, "1.5" and values outside int all
// give nullopt.
std::optional<int> Entero(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Removes the element by pointer identity and destroys it, so the caller's reference to the object
// is dangling afterwards. If the object is not in the list, nothing happens.
template <class T> void Quitar(std::vector<std::unique_ptr<T>> &lista, const T &objeto)
{
    lista.erase(std::remove_if(lista.begin(), lista.end(),
                               [&](const std::unique_ptr<T> &p) { return p.get() == &objeto; }),
                lista.end());
}

// A new record was never saved: discarded, it writes nothing.
bool Descartado(const TObjetoABM &o)
{
    return o.Eliminado() && !o.Guardado();
}

} // namespace

// The state comes only from the current count and the count that was read. For a stored operand
// read with 3 references: 2 gives eaModificacion, 0 gives eaBaja, and 3 again gives eaSinCambios.
// For a new operand, 1 or more gives eaAlta, and 0 gives eaSinCambios, so nothing is written.
void TOperando::Recalcular()
{
    const int n = m_datos.referencias;
    m_eliminado = n <= 0;
    if (m_guardado)
        m_estado = n <= 0 ? eaBaja : n != m_referenciasLeidas ? eaModificacion : eaSinCambios;
    else
        m_estado = n > 0 ? eaAlta : eaSinCambios;
}

// Keeps a reference, so the CMutual must outlive this unit.
TEdicionReglas::TEdicionReglas(CMutual &mutual) : m_mutual(mutual) {}

TEdicionReglas::~TEdicionReglas() = default;

// ---- loading ----

void TEdicionReglas::Vaciar()
{
    m_juegos.clear();
    m_operandos.clear();
    m_criterios.clear();
    m_descripcionesAnalitica.clear();
}

// Empties first so that a reload replaces everything. If any exception occurs, it empties again
// before rethrowing, so no partly loaded data is left behind.
void TEdicionReglas::Cargar()
{
    Vaciar();
    try {
        CargarTodo();
    } catch (...) {
        Vaciar();
        throw;
    }
}

// Reads criteria, operands, the set-and-rule pairs, and then the sets the rule query did not
// return. It reads each rule's conditions and assignments while walking the pairs. Each failure is
// rethrown as EReglasCarga, prefixed with what could not be read.
void TEdicionReglas::CargarTodo()
{
    TServicioReglas s = Servicio();
    // The employers' analytic type that ElegirTipo forces for "Sueldo" assignments.
    m_tipoAnaDependencia = m_mutual.Definicion(QStringLiteral("TANA_DEPENDENCIA"));
    m_tiposAnalitica = s.ListarTiposAnalitica();
    try {
        m_criterios = s.ListarValoresCriterio(kInterpreteCobranza);
    } catch (const std::exception &e) {
        throw EReglasCarga(ConContexto(QStringLiteral("No se pudieron cargar los valores posibles"),
                                       MensajeDe(e)));
    }
    try {
        for (const TFilaOperando &f : s.ListarOperandos(kInterpreteCobranza)) {
            auto op = std::make_unique<TOperando>();
            op->m_datos = f;
            // Remembers the stored count. Recalcular and Grabar compare against it, and Grabar
            // writes only the difference.
            op->m_referenciasLeidas = f.referencias;
            op->m_guardado = true;
            m_operandos[f.id] = std::move(op);
        }
    } catch (const std::exception &e) {
        throw EReglasCarga(
            ConContexto(QStringLiteral("No se pudieron cargar los operandos"), MensajeDe(e)));
    }
    try {
        for (const auto &[fj, fr] : s.ListarJuegosYReglas(kInterpreteCobranza)) {
            // Starts a new set only when the set id differs from the previous pair's. This means
            // the pairs of one set must arrive together, or that set would appear twice.
            if (m_juegos.empty() || m_juegos.back()->m_datos.id != fj.id) {
                auto j = std::make_unique<TJuegoReglas>();
                // m_anterior keeps the row as read. The modify and delete calls in GrabarJuego
                // receive it as the old values.
                j->m_datos = j->m_anterior = fj;
                j->m_guardado = true;
                m_juegos.push_back(std::move(j));
            }
            auto r = std::make_unique<TRegla>();
            r->m_datos = r->m_anterior = fr;
            r->m_guardado = true;
            try {
                for (const TFilaCondicion &f : s.ListarCondicionesRegla(fr.id)) {
                    auto c = std::make_unique<TCondicion>();
                    c->m_datos = c->m_anterior = f;
                    c->m_guardado = true;
                    r->m_condiciones.push_back(std::move(c));
                }
            } catch (const std::exception &e) {
                throw EReglasCarga(ConContexto(
                    QStringLiteral("No se pudieron cargar las condiciones de la regla de cobranza"),
                    MensajeDe(e)));
            }
            try {
                for (const TFilaResultado &f : s.ListarResultadosRegla(fr.id)) {
                    auto a = std::make_unique<TAsignacion>();
                    a->m_datos = a->m_anterior = f;
                    a->m_guardado = true;
                    r->m_asignaciones.push_back(std::move(a));
                }
            } catch (const std::exception &e) {
                throw EReglasCarga(ConContexto(
                    QStringLiteral(
                        "No se pudieron cargar las asignaciones de la regla de cobranza"),
                    MensajeDe(e)));
            }
            m_juegos.back()->m_reglas.push_back(std::move(r));
        }
        // Appended after the sets built from pairs, each with an empty rule list.
        for (const TFilaJuegoReglas &fj : s.ListarJuegosSinReglas(kInterpreteCobranza)) {
            auto j = std::make_unique<TJuegoReglas>();
            j->m_datos = j->m_anterior = fj;
            j->m_guardado = true;
            m_juegos.push_back(std::move(j));
        }
    } catch (const std::exception &e) {
        throw EReglasCarga(
            ConContexto(QStringLiteral("No se pudieron cargar los Juegos de Reglas de Cobranza"),
                        MensajeDe(e)));
    }
}

// Returns null for unknown ids, including -1, which marks a condition side with no operand.
const TOperando *TEdicionReglas::Operando(int id) const
{
    const auto it = m_operandos.find(id);
    return it == m_operandos.end() ? nullptr : it->second.get();
}

QString TEdicionReglas::DescripcionTipoAnalitica(const QString &tipo) const
{
    for (const auto &t : m_tiposAnalitica)
        if (t.first == tipo)
            return t.second;
    return QString();
}

// Not const because it fills the cache. The key is type, then '|', then analytic. Whatever the
// mutual returns, including an empty text, is cached, so the mutual is asked once per pair until
// Vaciar.
QString TEdicionReglas::DescripcionAnalitica(const QString &tipo, const QString &analitica)
{
    const QString clave = tipo + QLatin1Char('|') + analitica;
    const auto it = m_descripcionesAnalitica.constFind(clave);
    if (it != m_descripcionesAnalitica.constEnd())
        return *it;
    const QString d = m_mutual.DescripcionAnalitica(tipo, analitica);
    m_descripcionesAnalitica.insert(clave, d);
    return d;
}

// ---- texts ----

QString TEdicionReglas::TextoMostrado(const QString &guardado) const
{
    // One pass over the stored words: a description put in is never read again, so a
    // description holding another criterion's name stays as it is.
    QString r;
    // desde is where the uncopied part of the text begins. Each match copies the text between
    // desde and the word, then "(description)". With criterion SUELDO described as "Sueldo bruto",
    // "SUELDO * 2" becomes "(Sueldo bruto) * 2". Matching is case-sensitive, and the first
    // criterion in list order wins.
    int desde = 0;
    for (const TPalabra &p : PalabrasDe(guardado)) {
        const QStringView palabra = QStringView(guardado).mid(p.inicio, p.largo);
        for (const TFilaValorCriterio &c : m_criterios) {
            if (!c.nombre.isEmpty() && palabra == c.nombre) {
                r += QStringView(guardado).mid(desde, p.inicio - desde);
                r += QLatin1Char('(') + c.descripcion + QLatin1Char(')');
                desde = p.inicio + p.largo;
                break;
            }
        }
    }
    // Copies the tail after the last replaced word. With no match, the whole text is returned
    // unchanged.
    r += QStringView(guardado).mid(desde);
    return r;
}

QString TEdicionReglas::TextoGuardado(const QString &mostrado) const
{
    QString r;
    const qsizetype n = mostrado.size();
    // Scans one character at a time. At each '(' it tries every criterion whose description,
    // followed by ')', fits in the remaining text. The first case-insensitive match is replaced by
    // the criterion's name and skipped over. So "(sueldo bruto)+1" becomes "SUELDO+1", and any
    // other character is copied as is.
    for (qsizetype i = 0; i < n;) {
        bool tomado = false;
        if (mostrado[i] == QLatin1Char('(')) {
            for (const TFilaValorCriterio &c : m_criterios) {
                // The length counts both parentheses: a 12-character description spans 14
                // characters.
                const qsizetype largo = c.descripcion.size() + 2;
                // Checks the span against the text's end before reading the closing character, so
                // no index passes the end.
                if (c.nombre.isEmpty() || i + largo > n ||
                    mostrado[i + largo - 1] != QLatin1Char(')'))
                    continue;
                if (QStringView(mostrado)
                        .mid(i + 1, c.descripcion.size())
                        .compare(c.descripcion, Qt::CaseInsensitive) == 0) {
                    r += c.nombre;
                    i += largo;
                    tomado = true;
                    break;
                }
            }
        }
        if (!tomado)
            r += mostrado[i++];
    }
    return r;
}

bool TEdicionReglas::NombraCriterio(const QString &guardado) const
{
    // Uses the same whole-word, case-sensitive match as TextoMostrado, and stops at the first hit.
    for (const TPalabra &p : PalabrasDe(guardado)) {
        const QStringView palabra = QStringView(guardado).mid(p.inicio, p.largo);
        for (const TFilaValorCriterio &c : m_criterios)
            if (!c.nombre.isEmpty() && palabra == c.nombre)
                return true;
    }
    return false;
}

QString TEdicionReglas::TextoOperando(int id) const
{
    const TOperando *op = Operando(id);
    return op ? TextoMostrado(op->Texto()) : QString();
}

QString TEdicionReglas::TextoCondicion(const TCondicion &c) const
{
    // A side with no operand shows as empty text, so a condition with neither side set reads " =
    // ".
    return QStringLiteral("%1 %2 %3")
        .arg(TextoOperando(c.OperandoIzq()), c.Operador(), TextoOperando(c.OperandoDer()));
}

// Not const because DescripcionAnalitica fills its cache. Deleted conditions and assignments are
// left out, and "Y " is decided only among the conditions that are shown.
QStringList TEdicionReglas::ResumenRegla(const TRegla &r)
{
    QStringList lineas{QStringLiteral("SI ")};
    bool primera = true;
    for (const auto &c : r.Condiciones()) {
        if (c->Eliminado())
            continue;
        lineas << (primera ? QString() : QStringLiteral("Y ")) + TextoCondicion(*c);
        primera = false;
    }
    lineas << QStringLiteral("ENTONCES ASIGNAR");
    for (const auto &a : r.Asignaciones()) {
        if (a->Eliminado())
            continue;
        const TFilaResultado &d = a->Datos();
        QString linea = TextoMostrado(d.asignacion) + QStringLiteral(" A ") +
                        DescripcionTipoAnalitica(d.tipoAnalitica);
        // Adds "-" and the analytic's description only when an analytic is set.
        if (!d.analitica.isEmpty())
            linea += QLatin1Char('-') + DescripcionAnalitica(d.tipoAnalitica, d.analitica);
        lineas << linea;
    }
    return lineas;
}

// ---- creating ----

TJuegoReglas &TEdicionReglas::CrearJuego()
{
    auto j = std::make_unique<TJuegoReglas>();
    // A new set starts active, with the placeholder id and a default description.
    j->m_datos = {kNuevo, kInterpreteCobranza, QStringLiteral("Juego de Reglas Nuevo"), true};
    j->m_estado = eaAlta;
    m_juegos.push_back(std::move(j));
    return *m_juegos.back();
}

TRegla &TEdicionReglas::CrearRegla(TJuegoReglas &juego)
{
    // Only rules not deleted count. Rules of orders 2 and 5 give 6, and a set with no live rules
    // gives 1.
    int orden = 0;
    for (const auto &r : juego.m_reglas)
        if (!r->Eliminado())
            orden = std::max(orden, r->m_datos.orden);
    auto r = std::make_unique<TRegla>();
    r->m_datos = {kNueva, juego.m_datos.id, kInterpreteCobranza, orden + 1};
    r->m_estado = eaAlta;
    juego.m_reglas.push_back(std::move(r));
    return *juego.m_reglas.back();
}

TCondicion &TEdicionReglas::CrearCondicion(TRegla &regla)
{
    // Over every condition still in the list, those to be deleted too: their row is there until
    // the save deletes it, and a new one must not take its key.
    int nro = 0, orden = 0;
    // Number and order take their maxima separately. Conditions (nro 1, orden 4) and (nro 2, orden
    // 2) give nro 3 and orden 5.
    for (const auto &c : regla.m_condiciones) {
        nro = std::max(nro, c->m_datos.nro);
        orden = std::max(orden, c->m_datos.orden);
    }
    auto c = std::make_unique<TCondicion>();
    // -1 on both sides means no operand. Completa rejects the condition until AsignarLado fills
    // both sides.
    c->m_datos = {regla.m_datos.id, nro + 1, orden + 1, kAnd, -1, QString(), -1};
    c->m_estado = eaAlta;
    regla.m_condiciones.push_back(std::move(c));
    return *regla.m_condiciones.back();
}

TAsignacion &TEdicionReglas::CrearAsignacion(TRegla &regla)
{
    auto a = std::make_unique<TAsignacion>();
    a->m_datos.id = kNueva;
    // Only the id is set. m_sinDelta keeps Completa false, and makes CamposDe show an empty delta
    // until GuardarAsignacion stores one.
    a->m_sinDelta = true;
    a->m_estado = eaAlta;
    regla.m_asignaciones.push_back(std::move(a));
    return *regla.m_asignaciones.back();
}

TJuegoReglas &TEdicionReglas::CopiarJuego(const TJuegoReglas &origen, const QString &descripcion)
{
    auto j = std::make_unique<TJuegoReglas>();
    j->m_datos = {kNuevo, kInterpreteCobranza, descripcion, true};
    j->m_estado = eaAlta;
    // Copies only records not deleted. Every copy is new and has placeholder ids, which
    // GrabarJuego replaces with the ids the service returns for the set and for each rule.
    for (const auto &r : origen.m_reglas) {
        if (r->Eliminado())
            continue;
        auto nr = std::make_unique<TRegla>();
        nr->m_datos = {kNueva, kNuevo, kInterpreteCobranza, r->m_datos.orden};
        nr->m_estado = eaAlta;
        for (const auto &c : r->m_condiciones) {
            if (c->Eliminado())
                continue;
            auto nc = std::make_unique<TCondicion>();
            nc->m_datos = c->m_datos;
            nc->m_datos.idRegla = kNueva;
            nc->m_estado = eaAlta;
            // Each copied side adds a reference, so the operand's count covers both the original
            // and the copy. A side of -1 is not found and adds nothing.
            for (int id : {nc->m_datos.operandoIzq, nc->m_datos.operandoDer}) {
                const auto it = m_operandos.find(id);
                if (it != m_operandos.end()) {
                    ++it->second->m_datos.referencias;
                    it->second->Recalcular();
                }
            }
            nr->m_condiciones.push_back(std::move(nc));
        }
        for (const auto &a : r->m_asignaciones) {
            if (a->Eliminado())
                continue;
            auto na = std::make_unique<TAsignacion>();
            na->m_datos = a->m_datos;
            na->m_datos.id = kNueva;
            // Copies the flag, so an incomplete original gives an incomplete copy that Grabar will
            // reject.
            na->m_sinDelta = a->m_sinDelta;
            na->m_estado = eaAlta;
            nr->m_asignaciones.push_back(std::move(na));
        }
        j->m_reglas.push_back(std::move(nr));
    }
    m_juegos.push_back(std::move(j));
    return *m_juegos.back();
}

// ---- panels ----

std::optional<QString> TEdicionReglas::VerificarEntero(const QString &texto)
{
    // Empty text passes here; the callers check required fields on their own.
    if (texto.trimmed().isEmpty() || Entero(texto))
        return std::nullopt;
    return QStringLiteral("\"%1\" no es un número válido").arg(texto);
}

std::optional<QString> TEdicionReglas::GuardarJuego(TJuegoReglas &juego, const QString &descripcion,
                                                    bool activo)
{
    // The description is required. The set is marked only on a real change; a new set stays eaAlta
    // because MarcarModificado keeps that state.
    if (descripcion.trimmed().isEmpty())
        return kFaltanCampos;
    TFilaJuegoReglas d = juego.m_datos;
    d.descripcion = descripcion;
    d.activo = activo;
    if (!(d == juego.m_datos)) {
        juego.m_datos = d;
        juego.MarcarModificado();
    }
    return std::nullopt;
}

std::optional<QString> TEdicionReglas::GuardarRegla(TRegla &regla, const QString &orden)
{
    if (orden.trimmed().isEmpty())
        return kFaltanCampos;
    const auto n = Entero(orden);
    // For non-integer text, returns VerificarEntero's message.
    if (!n)
        return VerificarEntero(orden);
    if (regla.m_datos.orden != *n) {
        regla.m_datos.orden = *n;
        regla.MarcarModificado();
    }
    return std::nullopt;
}

std::optional<QString> TEdicionReglas::GuardarCondicion(TCondicion &condicion, const QString &orden,
                                                        const QString &operador)
{
    // Both sides must already have operands from AsignarLado, and the operator must be one of
    // kOperadores, before the order is parsed.
    if (orden.trimmed().isEmpty() || !Completa(condicion) || !kOperadores.contains(operador))
        return kFaltanCampos;
    const auto n = Entero(orden);
    if (!n)
        return VerificarEntero(orden);
    if (condicion.m_datos.orden != *n || condicion.m_datos.operador != operador) {
        condicion.m_datos.orden = *n;
        condicion.m_datos.operador = operador;
        condicion.MarcarModificado();
    }
    return std::nullopt;
}

std::optional<QString> TEdicionReglas::GuardarAsignacion(TAsignacion &asignacion,
                                                         const TCamposAsignacion &c)
{
    if (c.tipo.isEmpty() || c.delta.trimmed().isEmpty() || c.tipoAnalitica.isEmpty() ||
        c.expresion.trimmed().isEmpty())
        return kFaltanCampos;
    const auto delta = Entero(c.delta);
    // A negative delta such as "-1" is refused with the same message as a non-integer.
    if (!delta || *delta < 0)
        return QStringLiteral("\"%1\" no es un número válido").arg(c.delta);
    TFilaResultado d = asignacion.m_datos;
    d.tipo = c.tipo;
    // The expression is stored with criterion names, converted from the display form the panel
    // holds.
    d.asignacion = TextoGuardado(c.expresion);
    d.tipoAnalitica = c.tipoAnalitica;
    d.analitica = c.analitica;
    d.deltaFecha = *delta;
    // The first store of a new assignment always marks it, even if the fields equal the defaults.
    // It also clears m_sinDelta, so Completa can pass.
    if (!(d == asignacion.m_datos) || asignacion.m_sinDelta) {
        asignacion.m_datos = d;
        asignacion.m_sinDelta = false;
        asignacion.MarcarModificado();
    }
    return std::nullopt;
}

TCamposAsignacion TEdicionReglas::ElegirTipo(TCamposAsignacion c, const QString &tipo) const
{
    c.tipo = tipo;
    // Only "Sueldo" overrides the analytic fields; any other kind keeps what the panel had.
    if (tipo == kSueldo) {
        c.tipoAnalitica = m_tipoAnaDependencia;
        c.analitica.clear();
    }
    return c;
}

TCamposAsignacion TEdicionReglas::CamposDe(const TAsignacion &a) const
{
    const TFilaResultado &d = a.m_datos;
    // While m_sinDelta is set, the delta shows blank rather than 0.
    return {d.tipo, TextoMostrado(d.asignacion), d.tipoAnalitica, d.analitica,
            a.m_sinDelta ? QString() : QString::number(d.deltaFecha)};
}

// ---- condition sides ----

QStringList TEdicionReglas::TiposPermitidos(const TCondicion &c, TLado lado) const
{
    // Each side that has an operand narrows the list to its own type, including the side being
    // edited. For example, left NUMERICO and right empty gives {NUMERICO}.
    QStringList tipos{kNumerico, kCadena, kBooleano};
    for (int id : {c.OperandoIzq(), c.OperandoDer()})
        if (const TOperando *op = Operando(id))
            tipos.removeIf([&](const QString &t) { return t != op->TipoValor(); });
    if (tipos.isEmpty()) {
        // Sides of different types, as only a damaged row has them: the other side's rules.
        const TOperando *otro =
            Operando(lado == TLado::Izquierdo ? c.OperandoDer() : c.OperandoIzq());
        // With mismatched sides, offers the other side's type, so this side can be brought into
        // line with it.
        if (otro)
            tipos << otro->TipoValor();
    }
    return tipos;
}

QList<TToken> TEdicionReglas::Tokens(const QStringList &tipos, bool conOperandos) const
{
    // Criteria come first, then operands in id order. The key type|text drops any operand whose
    // display text is already offered for that type.
    QList<TToken> tokens;
    QSet<QString> vistos;
    for (const TFilaValorCriterio &c : m_criterios) {
        if (!tipos.contains(c.tipoValor))
            continue;
        const QString texto = QLatin1Char('(') + c.descripcion + QLatin1Char(')');
        tokens.append({texto, {c.tipoValor}});
        vistos.insert(c.tipoValor + QLatin1Char('|') + texto);
    }
    for (const auto &[id, op] : m_operandos) {
        // Operands with no references are left out, since they are waiting for deletion or will
        // never be written.
        if (!conOperandos || op->Referencias() <= 0 || !tipos.contains(op->TipoValor()))
            continue;
        const QString texto = TextoMostrado(op->Texto());
        const QString clave = op->TipoValor() + QLatin1Char('|') + texto;
        if (vistos.contains(clave))
            continue;
        vistos.insert(clave);
        tokens.append({texto, {op->TipoValor()}});
    }
    return tokens;
}

int TEdicionReglas::TomarOperando(const QString &guardado, const QString &tipoValor)
{
    // Searches by exact stored text and type, including operands with no references. Reusing one
    // of those moves a stored operand out of eaBaja again through Recalcular.
    for (auto &[id, op] : m_operandos) {
        if (op->m_datos.texto == guardado && op->m_datos.tipoValor == tipoValor) {
            ++op->m_datos.referencias;
            op->Recalcular();
            return id;
        }
    }
    // The new local id is the largest id + 1: ids up to 7 give 8, and an empty map gives 1. Grabar
    // maps this id to the row id the database takes.
    const int id = m_operandos.empty() ? 1 : m_operandos.rbegin()->first + 1;
    auto op = std::make_unique<TOperando>();
    op->m_datos = {id,
                   kInterpreteCobranza,
                   NombraCriterio(guardado) ? QStringLiteral("CALC") : QStringLiteral("CONS"),
                   guardado,
                   tipoValor,
                   1};
    // With one reference and not saved, Recalcular gives eaAlta.
    op->Recalcular();
    m_operandos[id] = std::move(op);
    return id;
}

void TEdicionReglas::LiberarOperando(int id)
{
    const auto it = m_operandos.find(id);
    if (it == m_operandos.end())
        return;
    TOperando &op = *it->second;
    // The count never goes below zero. Unknown ids, such as -1, were already ignored above.
    if (op.m_datos.referencias > 0)
        --op.m_datos.referencias;
    op.Recalcular();
}

void TEdicionReglas::AsignarLado(TCondicion &c, TLado lado, const QString &textoMostrado,
                                 const QString &tipoValor)
{
    // Checked before anything changes. If the type is not allowed, EValida is thrown and the side
    // keeps its operand.
    if (!TiposPermitidos(c, lado).contains(tipoValor))
        throw EValida(QStringLiteral("Los dos lados de la condición deben ser del mismo tipo"));
    int &actual = lado == TLado::Izquierdo ? c.m_datos.operandoIzq : c.m_datos.operandoDer;
    const QString guardado = TextoGuardado(textoMostrado);
    // Same stored text and type means the same operand: no references move, and the condition is
    // not marked.
    if (const TOperando *op = Operando(actual);
        op && op->Texto() == guardado && op->TipoValor() == tipoValor)
        return;
    // An empty side given empty text stays as it is, unmarked.
    if (actual < 0 && guardado.isEmpty())
        return;
    // The previous operand loses its reference and may reach eaBaja. A side of -1 releases
    // nothing.
    LiberarOperando(actual);
    // An empty text leaves the side without an operand: the panel then asks for it.
    actual = guardado.isEmpty() ? -1 : TomarOperando(guardado, tipoValor);
    c.MarcarModificado();
}

// ---- deleting ----

void TEdicionReglas::BajaCondicion(TCondicion &c)
{
    // Returns early for a condition already deleted, so its operands are not released twice.
    if (c.Eliminado())
        return;
    LiberarOperando(c.m_datos.operandoIzq);
    LiberarOperando(c.m_datos.operandoDer);
    c.MarcarBaja();
}

void TEdicionReglas::BajaRegla(TRegla &r)
{
    // Conditions release their operands; assignments are only marked.
    for (auto &c : r.m_condiciones)
        BajaCondicion(*c);
    for (auto &a : r.m_asignaciones)
        a->MarcarBaja();
    r.MarcarBaja();
}

void TEdicionReglas::EliminarJuego(TJuegoReglas &juego)
{
    for (auto &r : juego.m_reglas)
        BajaRegla(*r);
    juego.MarcarBaja();
    // A new set is removed and destroyed, so the caller must not use it afterwards. A saved set
    // stays in the list in state eaBaja until Grabar.
    if (!juego.Guardado())
        Quitar(m_juegos, juego);
}

void TEdicionReglas::EliminarRegla(TJuegoReglas &juego, TRegla &regla)
{
    BajaRegla(regla);
    if (!regla.Guardado())
        Quitar(juego.m_reglas, regla);
}

void TEdicionReglas::EliminarCondicion(TRegla &regla, TCondicion &condicion)
{
    BajaCondicion(condicion);
    if (!condicion.Guardado())
        Quitar(regla.m_condiciones, condicion);
}

void TEdicionReglas::EliminarAsignacion(TRegla &regla, TAsignacion &asignacion)
{
    asignacion.MarcarBaja();
    if (!asignacion.Guardado())
        Quitar(regla.m_asignaciones, asignacion);
}

// ---- saving ----

bool TEdicionReglas::Completa(const TCondicion &c) const
{
    // Both ids must name known operands; -1 fails.
    return Operando(c.OperandoIzq()) && Operando(c.OperandoDer());
}

bool TEdicionReglas::Completa(const TAsignacion &a) const
{
    const TFilaResultado &d = a.m_datos;
    // Requires a typed delta, a kind, an analytic type and an expression. The analytic itself may
    // be empty.
    return !a.m_sinDelta && !d.tipo.isEmpty() && !d.tipoAnalitica.isEmpty() &&
           !d.asignacion.trimmed().isEmpty();
}

bool TEdicionReglas::CambiosDebajo(const TRegla &r)
{
    // MarcarBaja leaves new records that were deleted at eaSinCambios, so they count as no change.
    for (const auto &c : r.m_condiciones)
        if (c->EstadoABM() != eaSinCambios)
            return true;
    for (const auto &a : r.m_asignaciones)
        if (a->EstadoABM() != eaSinCambios)
            return true;
    return false;
}

bool TEdicionReglas::CambiosDebajo(const TJuegoReglas &j)
{
    for (const auto &r : j.m_reglas)
        if (r->EstadoABM() != eaSinCambios || CambiosDebajo(*r))
            return true;
    return false;
}

bool TEdicionReglas::HayCambios() const
{
    // A new operand whose references all went back to zero is eaSinCambios, so it does not count
    // as a change.
    for (const auto &[id, op] : m_operandos)
        if (op->EstadoABM() != eaSinCambios)
            return true;
    for (const auto &j : m_juegos)
        if (j->EstadoABM() != eaSinCambios || CambiosDebajo(*j))
            return true;
    return false;
}

void TEdicionReglas::GrabarJuego(TServicioReglas &s, const TJuegoReglas &j,
                                 const QHash<int, int> &ids) const
{
    // New records that were deleted are skipped entirely, so they neither write nor lock their
    // parent.
    if (Descartado(j))
        return;
    QString idJuego = j.m_datos.id;
    switch (j.EstadoABM()) {
    case eaAlta:
        idJuego = s.AltaJuegoReglas(j.m_datos);
        break;
    case eaBaja:
        s.BajaJuegoReglas(j.m_anterior);
        break;
    case eaModificacion:
        s.ModificarJuegoReglas(j.m_anterior, j.m_datos);
        break;
    case eaSinCambios:
        // What is written below a set must not end up under a set another user deleted.
        if (CambiosDebajo(j))
            s.BloquearJuegoReglas(idJuego);
        break;
    }
    // Maps local operand ids to the row ids from the operand pass. -1 stays -1, and a stored
    // operand absent from the map keeps its own id.
    const auto idOperando = [&](int id) { return id < 0 ? id : ids.value(id, id); };
    for (const auto &r : j.m_reglas) {
        if (Descartado(*r))
            continue;
        QString idRegla = r->m_datos.id;
        TFilaRegla dr = r->m_datos;
        // Takes the set's real id, so rules copied or created under a new set point at the row
        // just written.
        dr.idJuego = idJuego;
        switch (r->EstadoABM()) {
        case eaAlta:
            idRegla = s.AltaRegla(dr);
            break;
        case eaBaja:
            s.BajaRegla(r->m_anterior);
            break;
        case eaModificacion:
            s.ModificarRegla(r->m_anterior, dr);
            break;
        case eaSinCambios:
            if (CambiosDebajo(*r))
                s.BloquearRegla(idRegla);
            break;
        }
        for (const auto &c : r->m_condiciones) {
            if (Descartado(*c))
                continue;
            TFilaCondicion dc = c->m_datos;
            // Takes the rule's real id, which replaces the placeholder for new rules.
            dc.idRegla = idRegla;
            dc.operandoIzq = idOperando(dc.operandoIzq);
            dc.operandoDer = idOperando(dc.operandoDer);
            switch (c->EstadoABM()) {
            case eaAlta:
                s.AltaCondicion(dc);
                break;
            case eaBaja:
                s.BajaCondicion(c->m_anterior);
                break;
            case eaModificacion:
                s.ModificarCondicion(c->m_anterior, dc);
                break;
            case eaSinCambios:
                break;
            }
        }
        for (const auto &a : r->m_asignaciones) {
            if (Descartado(*a))
                continue;
            switch (a->EstadoABM()) {
            case eaAlta:
                // A new assignment row is created and then linked to the rule. A deleted one is
                // only unlinked, by its id.
                s.VincularResultado(idRegla, s.AltaResultado(a->m_datos));
                break;
            case eaBaja:
                s.DesvincularResultado(idRegla, a->m_datos.id);
                break;
            case eaModificacion:
                s.ModificarResultado(a->m_anterior, a->m_datos);
                break;
            case eaSinCambios:
                break;
            }
        }
    }
}

void TEdicionReglas::Grabar()
{
    // All checks run before the transaction. Deleted sets and rules are not checked, and neither
    // is anything below them.
    for (const auto &j : m_juegos) {
        if (j->Eliminado())
            continue;
        if (j->m_datos.descripcion.trimmed().isEmpty())
            throw EValida(kFaltanCampos);
        for (const auto &r : j->m_reglas) {
            if (r->Eliminado())
                continue;
            for (const auto &c : r->m_condiciones)
                if (!c->Eliminado() && (!Completa(*c) || !kOperadores.contains(c->Operador())))
                    throw EValida(kFaltanCampos);
            for (const auto &a : r->m_asignaciones)
                if (!a->Eliminado() && !Completa(*a))
                    throw EValida(kFaltanCampos);
        }
    }
    // Run again whole after a deadlock: nothing of the unit changes inside.
    m_mutual.EjecutarEnTransaccion([&] {
        TServicioReglas s = Servicio();
        QHash<int, int> ids; // a new operand's id here -> its row's id
        // Read lazily, only when the first new operand has no matching row. It then counts up:
        // with a largest id of 40, new operands get 41, then 42.
        std::optional<int> siguiente;
        for (const auto &[id, op] : m_operandos) {
            const TFilaOperando &d = op->m_datos;
            switch (op->EstadoABM()) {
            case eaAlta:
                // Another workstation may have stored the same operand meanwhile.
                if (const auto existente = s.BuscarOperando(d.interprete, d.texto, d.tipoValor)) {
                    // Adds all the local references to the row found, and sends condition sides to
                    // that row's id.
                    s.SumarReferenciasOperando(*existente, d.referencias);
                    ids.insert(id, *existente);
                } else {
                    if (!siguiente)
                        siguiente = s.MayorIdOperando() + 1;
                    TFilaOperando nuevo = d;
                    nuevo.id = (*siguiente)++;
                    s.AltaOperando(nuevo);
                    ids.insert(id, nuevo.id);
                }
                break;
            case eaModificacion:
                // Writes only the change: read 3 and now 5 adds 2.
                s.SumarReferenciasOperando(id, d.referencias - op->m_referenciasLeidas);
                break;
            case eaBaja:
                // The difference is negative here (read 2, now 0 gives -2), and then
                // BorrarOperandoSinReferencias is called.
                s.SumarReferenciasOperando(id, d.referencias - op->m_referenciasLeidas);
                s.BorrarOperandoSinReferencias(id);
                break;
            case eaSinCambios:
                break;
            }
        }
        // Sets are written after every operand, so the id map is complete when conditions need it.
        for (const auto &j : m_juegos)
            GrabarJuego(s, *j, ids);
    });
    // Empties only after the transaction returns. If it throws, the edits stay and can be saved
    // again.
    Vaciar();
}

} // namespace EdicionReglas
