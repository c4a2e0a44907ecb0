/*
 * Runs a set of collection rules against one member at a time, with all rules loaded once by the
 * constructor. Each rule's conditions, operands and assignments share one TValoresCriterio by
 * reference. Loading also works out which criteria any rule names, so that only those are queried.
 * For each member, the caller sets the interpreter's figures (IdSocio, PeriodoAnterior,
 * DeudaMorosa, DeudaTotal) and then calls CargarValores to fill the shared values. Evaluar then
 * picks the first rule that holds, and Resultados gives that rule's assignments, which compute
 * their amounts from the same values.
 */
#include "rules/UInterpreteCobranza.h"

#include "core/uFunciones.h"
#include "data/uSQL.h"

#include <QRegularExpression>

// ---- values ----

const QString &TValoresCriterio::Valor(const QString &nombre) const
{
    // Unlike Buscar, a name without a value is an exception here, not a null.
    const auto it = m_valores.constFind(nombre);
    if (it == m_valores.constEnd())
        throw EValoresCriterioNoEncontrado(QStringLiteral("No se encontro el valor de ") + nombre);
    return *it;
}

const QString *TValoresCriterio::Buscar(const QString &nombre) const
{
    const auto it = m_valores.constFind(nombre);
    // The pointer refers into m_valores, and the formula reads it at once through TextoANumero.
    return it == m_valores.constEnd() ? nullptr : &*it;
}

// ---- operands ----

int TOperandoNumerico::Comparar(TOperando &otro)
{
    // The dynamic_cast rejects a numeric operand compared with a boolean or string one.
    auto *o = dynamic_cast<TOperandoNumerico *>(&otro);
    if (!o)
        throw EOperandoIncompatible(QStringLiteral("Se esperaba un operando numérico"));
    const double a = Valor();
    const double b = o->Valor();
    // The result places this operand relative to the other: with a=3 and b=5, b>a gives kMenor.
    // kIgual needs exact double equality.
    if (b == a)
        return kIgual;
    return b > a ? kMenor : kMayor;
}

TOperandoNumericoConstante::TOperandoNumericoConstante(const TValoresCriterio &valores,
                                                       const QString &texto)
    : TOperandoNumerico(valores)
{
    try {
        // TextoANumero's failure becomes EInterpreteRegla, so a bad numeric constant fails while
        // the rules load, not during evaluation.
        m_valor = TextoANumero(texto);
    } catch (const EConversion &) {
        throw EInterpreteRegla(QStringLiteral("El operando \"%1\" no es un número").arg(texto));
    }
}

TOperandoNumericoCalculado::TOperandoNumericoCalculado(const TValoresCriterio &valores,
                                                       const QString &formula)
    : TOperandoNumerico(valores), m_formula(formula)
{
}

double TOperandoNumericoCalculado::Valor()
{
    // A blank formula gets its own exception. Any EFormula from evaluation loses its detail and
    // becomes one generic message.
    if (m_formula.Texto().trimmed().isEmpty())
        throw EOperandoNumericoCalculadoVacio(QStringLiteral("No hay fórmula para calcular"));
    try {
        // Names are answered from the shared values when Valor is called, so the result follows
        // the member last loaded by CargarValores.
        return m_formula.Evaluar([this](const QString &n) { return m_valores.Buscar(n); });
    } catch (const EFormula &) {
        throw EOperandoNumericoCalculadoCalculo(QStringLiteral("Error al calcular la fórmula"));
    }
}

int TOperandoBooleano::Comparar(TOperando &otro)
{
    auto *o = dynamic_cast<TOperandoBooleano *>(&otro);
    if (!o)
        throw EOperandoIncompatible(QStringLiteral("Se esperaba un operando booleano"));
    // Booleans have no order: any difference gives kMenor, so > never holds and < holds whenever
    // the values differ.
    return Valor() == o->Valor() ? kIgual : kMenor;
}

bool TOperandoBooleanoCalculado::Valor()
{
    // Yes is written "1", as the core reads every boolean.
    return m_valores.Valor(m_nombre) == QLatin1String("1");
}

int TOperandoCadena::Comparar(TOperando &otro)
{
    auto *o = dynamic_cast<TOperandoCadena *>(&otro);
    if (!o)
        throw EOperandoIncompatible(QStringLiteral("Se esperaba un operando de cadena"));
    // Character codes in order, case-sensitive: for the Latin-1 texts of the rules this is the
    // order of their bytes, and a proper prefix comes first.
    const int c = QString::compare(Valor(), o->Valor(), Qt::CaseSensitive);
    // For example, "AB" against "ABC" gives kMenor.
    return c == 0 ? kIgual : c < 0 ? kMenor : kMayor;
}

// ---- conditions and rules ----

TCondicion::TCondicion(std::unique_ptr<TOperando> izquierdo, std::unique_ptr<TOperando> derecho,
                       const QString &operador, bool evaluar)
    : m_izquierdo(std::move(izquierdo)), m_derecho(std::move(derecho)),
      m_operador(CodigoOperador(operador)), m_evaluar(evaluar)
{
}

// "=" is 4, "<=" 3, "<>" 5, and any other text starting with "<" is 2.
int TCondicion::CodigoOperador(const QString &operador)
{
    if (operador == QLatin1String("="))
        return 4;
    if (operador.startsWith(QLatin1Char('<'))) {
        if (operador == QLatin1String("<="))
            return 3;
        if (operador == QLatin1String("<>"))
            return 5;
        return 2;
    }
    // Only the second character is looked at: ">=" gives 1, ">" gives 0.
    return operador.size() > 1 && operador[1] == QLatin1Char('=') ? 1 : 0;
}

bool TCondicion::Cumple()
{
    // The left operand's type decides which Comparar runs, and a right operand of another kind
    // throws EOperandoIncompatible.
    const int k = m_izquierdo->Comparar(*m_derecho);
    switch (m_operador) {
    case 0: // >
        return k == kMayor;
    case 1: // >=
        return k == kIgual || k == kMayor;
    case 2: // <
        return k == kMenor;
    case 3: // <=
        return k == kMenor || k == kIgual;
    case 4: // =
        return k == kIgual;
    // Code 5, the only value CodigoOperador returns beyond 0 to 4, lands here.
    default: // <>
        return k == kMenor || k == kMayor;
    }
}

bool TRegla::Cumple()
{
    // Conditions whose Evaluar is false are skipped, so a rule with no evaluated condition always
    // holds. The first evaluated condition that fails stops the loop, and later operands are not
    // computed.
    for (const auto &c : m_condiciones)
        if (c->Evaluar() && !c->Cumple())
            return false;
    return true;
}

// ---- assignments ----

TAsignacion::TAsignacion(const TValoresCriterio &valores, const TFilaResultado &fila)
    : m_valores(valores), m_id(fila.id), m_tipoAnalitica(fila.tipoAnalitica),
      m_analitica(fila.analitica), m_tipo(fila.tipo), m_deltaFecha(fila.deltaFecha),
      m_formula(fila.asignacion)
{
}

double TAsignacion::Calcular()
{
    try {
        // EFormulaConversion derives from EFormula, so it must be caught first or it would be
        // reported as a calculation error.
        return m_formula.Evaluar([this](const QString &n) { return m_valores.Buscar(n); });
    } catch (const EFormulaConversion &) {
        throw EAsignacion(QStringLiteral("Error de conversión"));
    } catch (const EFormula &) {
        throw EAsignacion(QStringLiteral("Error al calcular la asignación"));
    }
}

// ---- interpreter ----

TInterpreteCobranza::TInterpreteCobranza(CMutual &mutual, const QString &idJuegoReglas)
    : m_mutual(mutual), m_idJuego(idJuegoReglas)
{
    // These type codes are read once and compared against every operand row and criterion while
    // loading.
    m_calculado = m_mutual.Definicion(QStringLiteral("TOPER_CALCULADO"));
    m_constante = m_mutual.Definicion(QStringLiteral("TOPER_CONSTANTE"));
    m_numerico = m_mutual.Definicion(QStringLiteral("TVAL_NUMERICO"));
    m_booleano = m_mutual.Definicion(QStringLiteral("TVAL_BOOLEAN"));
    m_precalculado = m_mutual.Definicion(QStringLiteral("TVAL_PRECALCULADO"));
    // Holds every criterion of the interpreter; CargarReglas splits it into precalculated names
    // and criteria to query.
    m_criterios = TServicioReglas(m_mutual).ListarValoresCriterio(kInterpreteCobranza);
    CargarReglas();
}

TInterpreteCobranza::~TInterpreteCobranza() = default;

// Adds to nombres each criterion the operand will read: every name of a numeric formula, or the
// text itself for a calculated boolean or string, which is one criterion name. Constants read
// none.
std::unique_ptr<TOperando> TInterpreteCobranza::CrearOperando(const TFilaOperando &fila,
                                                              QSet<QString> &nombres)
{
    if (fila.tipo == m_calculado) {
        if (fila.tipoValor == m_numerico) {
            auto op = std::make_unique<TOperandoNumericoCalculado>(m_valores, fila.texto);
            for (const QString &n : op->Formula().Nombres())
                nombres.insert(n);
            return op;
        }
        nombres.insert(fila.texto);
        if (fila.tipoValor == m_booleano)
            return std::make_unique<TOperandoBooleanoCalculado>(m_valores, fila.texto);
        return std::make_unique<TOperandoCadenaCalculado>(m_valores, fila.texto);
    }
    if (fila.tipo == m_constante) {
        if (fila.tipoValor == m_numerico)
            return std::make_unique<TOperandoNumericoConstante>(m_valores, fila.texto);
        if (fila.tipoValor == m_booleano)
            return std::make_unique<TOperandoBooleanoConstante>(m_valores,
                                                                m_mutual.EsVerdadero(fila.texto));
        // Any value type other than numeric or boolean is taken as a string constant.
        return std::make_unique<TOperandoCadena>(m_valores, fila.texto);
    }
    throw EInterpreteRegla(
        QStringLiteral("El operando %1 es de un tipo desconocido: %2").arg(fila.id).arg(fila.tipo));
}

void TInterpreteCobranza::CargarReglas()
{
    TServicioReglas s(m_mutual);
    QSet<QString> nombres; // the criteria the set names
    for (const TFilaRegla &fr : s.ListarReglasJuego(kInterpreteCobranza, m_idJuego)) {
        auto regla = std::make_unique<TRegla>(fr.id);
        for (const TFilaCondicion &fc : s.ListarCondicionesRegla(fr.id)) {
            // Only AND conditions are evaluated. Any other logical operator gives a condition that
            // TRegla::Cumple skips and whose operands stay null.
            const bool evaluar = fc.opLogico == QLatin1String("AND");
            std::unique_ptr<TOperando> lados[2];
            // A condition that is not evaluated never reads its operands.
            for (int i = 0; evaluar && i < 2; ++i) {
                // The last argument asks for the left operand when true and the right one when
                // false.
                const auto fila = s.OperandoCondicion(fr.id, fc.nro, i == 0);
                if (!fila)
                    throw EInterpreteRegla(
                        QStringLiteral("La condición %1 de la regla %2 no tiene operando %3")
                            .arg(QString::number(fc.nro), fr.id,
                                 i == 0 ? QStringLiteral("izquierdo") : QStringLiteral("derecho")));
                lados[i] = CrearOperando(*fila, nombres);
            }
            // A condition that is not evaluated is still stored, with both operands null.
            regla->m_condiciones.push_back(std::make_unique<TCondicion>(
                std::move(lados[0]), std::move(lados[1]), fc.operador, evaluar));
        }
        for (const TFilaResultado &f : s.ListarResultadosRegla(fr.id)) {
            auto a = std::make_unique<TAsignacion>(m_valores, f);
            regla->m_resultados.push_back(std::move(a));
            // This TFormula is built only to collect names; the assignment parses its own copy of
            // the text.
            for (const QString &n : TFormula(f.asignacion).Nombres())
                nombres.insert(n);
        }
        m_reglas.push_back(std::move(regla));
    }
    // A criterion no rule names is never read: its statement would only cost time per member.
    for (const TFilaValorCriterio &c : std::as_const(m_criterios)) {
        // Precalculated criteria are kept whether or not a rule names them, because their values
        // come from the interpreter's own fields, not from a query.
        if (c.tipo == m_precalculado)
            m_precalculados.push_back(c.nombre);
        else if (nombres.contains(c.nombre))
            m_leidos.push_back(c);
    }
}

QString TInterpreteCobranza::ConsultaDe(const TFilaValorCriterio &criterio) const
{
    // The stored statements carry the quotes around the placeholders; the figures enter escaped,
    // in one pass, so that a figure is never read as a placeholder.
    static const QRegularExpression marcador(QStringLiteral("%(IDSOCIO|PERIODOANT)%"),
                                             QRegularExpression::CaseInsensitiveOption);
    // For a statement with '%IDSOCIO%' and IdSocio 12, the text before the match is copied, the
    // match becomes the escaped 12, and the scan resumes after it. A figure that itself contains
    // %PERIODOANT% is therefore not replaced again.
    const QString &sql = criterio.obtencionValor;
    QString r;
    qsizetype desde = 0;
    for (auto it = marcador.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        r += sql.mid(desde, m.capturedStart() - desde);
        r += EscaparValorSQL(m.captured(1).toUpper() == QLatin1String("IDSOCIO") ? IdSocio
                                                                                 : PeriodoAnterior);
        desde = m.capturedEnd();
    }
    r += sql.mid(desde);
    return r;
}

void TInterpreteCobranza::CargarValores()
{
    // Only these four names get a value here; any other precalculated name is given none by this
    // loop.
    for (const QString &nombre : m_precalculados) {
        if (nombre == QLatin1String("DEUDAMOROSA"))
            m_valores.Asignar(nombre, FormatearImporte(true, DeudaMorosa));
        else if (nombre == QLatin1String("DEUDATOTAL"))
            m_valores.Asignar(nombre, FormatearImporte(true, DeudaTotal));
        else if (nombre == QLatin1String("IDSOCIO"))
            m_valores.Asignar(nombre, IdSocio);
        else if (nombre == QLatin1String("PERIODOANT"))
            m_valores.Asignar(nombre, PeriodoAnterior);
    }
    // Runs one query per criterion a rule names, for every member, with the statement rebuilt from
    // the current figures.
    for (const TFilaValorCriterio &c : m_leidos)
        m_valores.Asignar(c.nombre, m_mutual.ConsultarValor(ConsultaDe(c)));
}

bool TInterpreteCobranza::Evaluar()
{
    // Cleared first so that Resultados gives nothing after a call where no rule holds. Rules are
    // tried in load order and the first that holds wins.
    m_reglaAplicada = nullptr;
    for (const auto &r : m_reglas) {
        if (r->Cumple()) {
            m_reglaAplicada = r.get();
            return true;
        }
    }
    return false;
}

const std::vector<std::unique_ptr<TAsignacion>> &TInterpreteCobranza::Resultados() const
{
    // The static empty vector lets the method return a reference even when no rule applied.
    static const std::vector<std::unique_ptr<TAsignacion>> ninguno;
    return m_reglaAplicada ? m_reglaAplicada->Resultados() : ninguno;
}
