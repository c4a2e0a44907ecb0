#pragma once
// Formulas of the collection rules (calculated numeric operands and assignment amounts), and the
// words of a rule text, through which criterion names are found.
//
// A formula is numbers, names, "+", "-", "*", "/", "^" (power, for a positive base), "MOD",
// unary minus, parentheses and the functions ABS, ATAN, COS, EXP, LN, ROUND, SIN, SQRT, SQR and
// TRUNC, whose names are recognised whatever their case; blanks between tokens are ignored.
// Every other name is a criterion name, looked up as written. It is evaluated with muParser;
// its variables are created through muParser's variable factory and answered from the values
// of the member. A division by zero, MOD 0, a non-positive base of "^", a function outside its
// domain, an overflow or a syntax error make the evaluation fail: it never gives inf or NaN.

#include "platform/Exception.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The formula cannot be evaluated (syntax, arithmetic, or a name without value).
ORBELIA_EXCEPCION(EFormula, Exception);
// The value of a name is not a number.
ORBELIA_EXCEPCION(EFormulaConversion, EFormula);

// A word of a rule text: a maximal run of letters, digits and "_".
struct TPalabra
{
    int inicio;
    int largo;
};
QList<TPalabra> PalabrasDe(const QString &texto);
// The distinct words of the text, in order of appearance.
QStringList NombresEn(const QString &texto);
// Whether the word is one of the formula functions or MOD, whatever its case.
bool EsPalabraReservada(const QString &palabra);

class TFormula
{
public:
    // The value of a name; nothing when the name has none.
    using TBuscarValor = std::function<const QString *(const QString &nombre)>;

    explicit TFormula(QString texto);
    ~TFormula();
    TFormula(const TFormula &) = delete;
    TFormula &operator=(const TFormula &) = delete;

    const QString &Texto() const { return m_texto; }
    // The criterion names the formula uses (its words that are not functions nor MOD).
    QStringList Nombres() const;

    // The value, each name answered by buscar and read as a number. EFormulaConversion when a
    // value is not a number; EFormula for any other failure.
    double Evaluar(const TBuscarValor &buscar);

private:
    struct TVariable
    {
        QString nombre;
        double valor = 0;
    };
    class TEvaluador;
    static double *CrearVariable(const char *nombre, void *formula);
    void Preparar();

    QString m_texto;
    std::string m_expresion; // the text muParser reads; empty when the text is not a formula
    QString m_errorSintaxis;
    std::unique_ptr<TEvaluador> m_evaluador;
    std::vector<std::unique_ptr<TVariable>> m_variables; // created by muParser's factory
    bool m_preparada = false;
};
