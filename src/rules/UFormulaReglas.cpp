#include "rules/UFormulaReglas.h"

#include "core/uFunciones.h"

#include <charconv>
#include <cmath>
#include <muParserBase.h>

namespace {

struct TFuncion
{
    const char *nombre;
    mu::fun_type1 funcion;
};

[[noreturn]] void Fallar(const char *motivo)
{
    throw mu::ParserError(motivo);
}

// Every step checks its result, so that an overflow inside the formula cannot hide behind a
// later operation (1/(1/0) would otherwise give 0).
double Finito(double v)
{
    if (!std::isfinite(v))
        Fallar("resultado fuera de rango");
    return v;
}

double Sumar(double a, double b)
{
    return Finito(a + b);
}
double Restar(double a, double b)
{
    return Finito(a - b);
}
double Multiplicar(double a, double b)
{
    return Finito(a * b);
}
double Dividir(double a, double b)
{
    if (b == 0)
        Fallar("división por cero");
    return Finito(a / b);
}
double Resto(double a, double b)
{
    if (b == 0)
        Fallar("división por cero");
    return Finito(std::fmod(a, b));
}
double Potencia(double base, double exponente)
{
    if (base <= 0)
        Fallar("base no positiva");
    return Finito(std::pow(base, exponente));
}
double Negar(double a)
{
    return -a;
}
double Abs(double a)
{
    return std::fabs(a);
}
double Atan(double a)
{
    return std::atan(a);
}
double Cos(double a)
{
    return Finito(std::cos(a));
}
double Exp(double a)
{
    return Finito(std::exp(a));
}
double Ln(double a)
{
    if (a <= 0)
        Fallar("logaritmo de un número no positivo");
    return Finito(std::log(a));
}
// Half away from zero, as amounts are rounded.
double Round(double a)
{
    return std::round(a);
}
double Sin(double a)
{
    return Finito(std::sin(a));
}
double Sqrt(double a)
{
    if (a < 0)
        Fallar("raíz de un número negativo");
    return std::sqrt(a);
}
double Sqr(double a)
{
    return Finito(a * a);
}
double Trunc(double a)
{
    return std::trunc(a);
}

const TFuncion kFunciones[] = {{"ABS", Abs}, {"ATAN", Atan},   {"COS", Cos}, {"EXP", Exp},
                               {"LN", Ln},   {"ROUND", Round}, {"SIN", Sin}, {"SQRT", Sqrt},
                               {"SQR", Sqr}, {"TRUNC", Trunc}};

// MOD is written to muParser as this operator, so that no letter is an operator character and a
// name such as MODALIDAD stays one name.
constexpr char kOperadorResto = '%';

bool EsDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool EsLetraAscii(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool EsDePalabra(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The length of the number at the start of s: digits with an optional point (a leading point
// allowed) and an optional exponent E with an optional sign and up to four digits; 0 when s
// does not start with a number.
int LargoNumero(const char *s)
{
    const char *p = s;
    int digitos = 0;
    while (*p >= '0' && *p <= '9') {
        ++p;
        ++digitos;
    }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            ++p;
            ++digitos;
        }
    }
    if (digitos == 0)
        return 0;
    if (*p == 'E' || *p == 'e') {
        const char *q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        int n = 0;
        while (n < 4 && q[n] >= '0' && q[n] <= '9')
            ++n;
        if (n > 0)
            p = q + n;
    }
    return int(p - s);
}

// muParser's reading of a value. std::from_chars does not depend on the process locale.
int LeerNumero(const char *expresion, int *posicion, double *valor)
{
    const int largo = LargoNumero(expresion);
    if (largo == 0)
        return 0;
    double v = 0;
    const auto r = std::from_chars(expresion, expresion + largo, v);
    if (r.ec != std::errc() || r.ptr != expresion + largo || !std::isfinite(v))
        Fallar("número fuera de rango");
    *posicion += largo;
    *valor = v;
    return 1;
}

} // namespace

// ---- words ----

QList<TPalabra> PalabrasDe(const QString &texto)
{
    QList<TPalabra> palabras;
    const int n = int(texto.size());
    for (int i = 0; i < n;) {
        if (!EsDePalabra(texto[i])) {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && EsDePalabra(texto[j]))
            ++j;
        palabras.append({i, j - i});
        i = j;
    }
    return palabras;
}

QStringList NombresEn(const QString &texto)
{
    QStringList nombres;
    for (const TPalabra &p : PalabrasDe(texto)) {
        const QString palabra = texto.mid(p.inicio, p.largo);
        if (!nombres.contains(palabra))
            nombres.append(palabra);
    }
    return nombres;
}

bool EsPalabraReservada(const QString &palabra)
{
    const QString mayusculas = palabra.toUpper();
    if (mayusculas == QLatin1String("MOD"))
        return true;
    for (const TFuncion &f : kFunciones)
        if (mayusculas == QLatin1String(f.nombre))
            return true;
    return false;
}

// ---- formula ----

// muParser's base with exactly the formula's grammar: none of muParser's own functions,
// constants or operators (its "," would silently give the last of several expressions, and "="
// would assign), only the operators and functions above.
class TFormula::TEvaluador : public mu::ParserBase
{
public:
    explicit TEvaluador(TFormula *formula)
    {
        InitCharSets();
        InitFun();
        InitConst();
        InitOprt();
        EnableOptimizer(false);
        SetVarFactory(&TFormula::CrearVariable, formula);
    }

protected:
    void InitCharSets() override
    {
        DefineNameChars("0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        DefineOprtChars("+-*/^%");
        DefineInfixOprtChars("-");
    }
    void InitFun() override
    {
        for (const TFuncion &f : kFunciones)
            DefineFun(f.nombre, f.funcion, false);
        AddValIdent(&LeerNumero);
    }
    void InitConst() override {}
    void InitOprt() override
    {
        EnableBuiltInOprt(false);
        DefineOprt("+", Sumar, mu::prADD_SUB);
        DefineOprt("-", Restar, mu::prADD_SUB);
        DefineOprt("*", Multiplicar, mu::prMUL_DIV);
        DefineOprt("/", Dividir, mu::prMUL_DIV);
        DefineOprt(std::string(1, kOperadorResto), Resto, mu::prMUL_DIV);
        DefineOprt("^", Potencia, mu::prPOW, mu::oaRIGHT);
        DefineInfixOprt("-", Negar);
    }
};

TFormula::TFormula(QString texto) : m_texto(std::move(texto))
{
    // The text muParser reads: function names in capitals, MOD as its operator; anything
    // outside the grammar's characters is a syntax error here already.
    std::string e;
    const int n = int(m_texto.size());
    for (int i = 0; i < n;) {
        const QChar c = m_texto[i];
        if (c.isSpace()) {
            e += ' ';
            ++i;
        } else if (QStringLiteral("+-*/^()").contains(c)) {
            e += char(c.unicode());
            ++i;
        } else if (EsDigito(c) ||
                   (c == QLatin1Char('.') && i + 1 < n && EsDigito(m_texto[i + 1]))) {
            const QByteArray resto = m_texto.mid(i).toLatin1();
            const int largo = LargoNumero(resto.constData());
            e.append(resto.constData(), size_t(largo));
            i += largo;
        } else if (EsLetraAscii(c) || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && (EsLetraAscii(m_texto[j]) || EsDigito(m_texto[j]) ||
                             m_texto[j] == QLatin1Char('_')))
                ++j;
            const QString palabra = m_texto.mid(i, j - i);
            if (palabra.compare(QLatin1String("MOD"), Qt::CaseInsensitive) == 0)
                e += kOperadorResto;
            else if (EsPalabraReservada(palabra))
                e += palabra.toUpper().toStdString();
            else
                e += palabra.toStdString();
            i = j;
        } else {
            m_errorSintaxis = QStringLiteral("carácter no válido: %1").arg(c);
            return;
        }
    }
    m_expresion = std::move(e);
}

TFormula::~TFormula() = default;

QStringList TFormula::Nombres() const
{
    QStringList nombres;
    for (const QString &p : NombresEn(m_texto))
        if (!EsDigito(p[0]) && !EsPalabraReservada(p))
            nombres.append(p);
    return nombres;
}

double *TFormula::CrearVariable(const char *nombre, void *formula)
{
    auto *f = static_cast<TFormula *>(formula);
    f->m_variables.push_back(std::make_unique<TVariable>());
    f->m_variables.back()->nombre = QString::fromStdString(nombre);
    return &f->m_variables.back()->valor;
}

void TFormula::Preparar()
{
    if (m_preparada)
        return;
    if (!m_errorSintaxis.isEmpty())
        throw EFormula(m_errorSintaxis);
    try {
        m_variables.clear();
        m_evaluador = std::make_unique<TEvaluador>(this);
        m_evaluador->SetExpr(m_expresion);
        // Reading the formula creates a variable through the factory for every name in it.
        m_evaluador->GetUsedVar();
    } catch (const mu::ParserError &e) {
        m_errorSintaxis = QString::fromStdString(e.GetMsg());
        m_evaluador.reset();
        throw EFormula(m_errorSintaxis);
    }
    m_preparada = true;
}

double TFormula::Evaluar(const TBuscarValor &buscar)
{
    Preparar();
    for (const auto &v : m_variables) {
        const QString *texto = buscar(v->nombre);
        if (!texto)
            throw EFormula(QStringLiteral("No se encontro el valor de ") + v->nombre);
        try {
            v->valor = TextoANumero(*texto);
        } catch (const EConversion &e) {
            throw EFormulaConversion(e.Mensaje());
        }
    }
    try {
        int resultados = 0;
        const double *r = m_evaluador->Eval(resultados);
        if (resultados != 1 || !std::isfinite(r[0]))
            throw EFormula(QStringLiteral("resultado fuera de rango"));
        return r[0];
    } catch (const mu::ParserError &e) {
        throw EFormula(QString::fromStdString(e.GetMsg()));
    }
}
