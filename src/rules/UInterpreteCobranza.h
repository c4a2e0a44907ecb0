#pragma once
// The collection rule interpreter. It loads one rule set once; then, member after member, it
// takes the member's figures, computes the criterion values the set names, finds the first
// rule (in evaluation order) whose conditions hold and hands back that rule's assignments, each
// of which computes an amount from its formula. The collection orders drive it from their
// worker, one interpreter per generation run; it is not shared between threads.

#include "core/Currency.h"
#include "rules/UFormulaReglas.h"
#include "rules/UServicioReglas.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <vector>

// A rule set that cannot be loaded as it is stored.
ORBELIA_EXCEPCION(EInterpreteRegla, Exception);

ORBELIA_EXCEPCION(EValoresCriterio, Exception);
// "No se encontro el valor de " + the name.
ORBELIA_EXCEPCION(EValoresCriterioNoEncontrado, EValoresCriterio);

ORBELIA_EXCEPCION(EOperando, Exception);
// A condition compares operands of different kinds.
ORBELIA_EXCEPCION(EOperandoIncompatible, EOperando);
ORBELIA_EXCEPCION(EOperandoNumericoCalculado, EOperando);
// "No hay fórmula para calcular"
ORBELIA_EXCEPCION(EOperandoNumericoCalculadoVacio, EOperandoNumericoCalculado);
// "Error al calcular la fórmula"
ORBELIA_EXCEPCION(EOperandoNumericoCalculadoCalculo, EOperandoNumericoCalculado);

// "Error de conversión" or "Error al calcular la asignación".
ORBELIA_EXCEPCION(EAsignacion, Exception);

// The current member's criterion values: name -> text, the name as written.
class TValoresCriterio
{
public:
    // EValoresCriterioNoEncontrado when the name has no value.
    const QString &Valor(const QString &nombre) const;
    // Nothing when the name has no value.
    const QString *Buscar(const QString &nombre) const;
    void Asignar(const QString &nombre, const QString &valor) { m_valores.insert(nombre, valor); }
    void Limpiar() { m_valores.clear(); }

private:
    QHash<QString, QString> m_valores;
};

// Comparison result of TOperando::Comparar.
enum { kMenor = 0, kIgual = 1, kMayor = 2 };

class TOperando
{
public:
    explicit TOperando(const TValoresCriterio &valores) : m_valores(valores) {}
    virtual ~TOperando() = default;
    TOperando(const TOperando &) = delete;
    TOperando &operator=(const TOperando &) = delete;
    // This operand against the other: kMenor, kIgual or kMayor (booleans: kIgual or kMenor).
    virtual int Comparar(TOperando &otro) = 0;

protected:
    const TValoresCriterio &m_valores;
};

class TOperandoNumerico : public TOperando
{
public:
    using TOperando::TOperando;
    virtual double Valor() = 0;
    // Equal when the other's value equals this one; kMenor when the other is greater.
    int Comparar(TOperando &otro) override;
};

class TOperandoNumericoConstante : public TOperandoNumerico
{
public:
    // EInterpreteRegla when the text is not a number.
    TOperandoNumericoConstante(const TValoresCriterio &valores, const QString &texto);
    double Valor() override { return m_valor; }

private:
    double m_valor;
};

class TOperandoNumericoCalculado : public TOperandoNumerico
{
public:
    TOperandoNumericoCalculado(const TValoresCriterio &valores, const QString &formula);
    // The formula with the current values.
    double Valor() override;
    const TFormula &Formula() const { return m_formula; }

private:
    TFormula m_formula;
};

class TOperandoBooleano : public TOperando
{
public:
    using TOperando::TOperando;
    virtual bool Valor() = 0;
    int Comparar(TOperando &otro) override;
};

class TOperandoBooleanoConstante : public TOperandoBooleano
{
public:
    TOperandoBooleanoConstante(const TValoresCriterio &valores, bool valor)
        : TOperandoBooleano(valores), m_valor(valor)
    {
    }
    bool Valor() override { return m_valor; }

private:
    bool m_valor;
};

// The stored text is a criterion name; its value is yes when it is "1".
class TOperandoBooleanoCalculado : public TOperandoBooleano
{
public:
    TOperandoBooleanoCalculado(const TValoresCriterio &valores, QString nombre)
        : TOperandoBooleano(valores), m_nombre(std::move(nombre))
    {
    }
    bool Valor() override;

private:
    QString m_nombre;
};

// A text constant; compared case-sensitively, character code by character code.
class TOperandoCadena : public TOperando
{
public:
    TOperandoCadena(const TValoresCriterio &valores, QString texto)
        : TOperando(valores), m_texto(std::move(texto))
    {
    }
    virtual const QString &Valor() { return m_texto; }
    int Comparar(TOperando &otro) override;

protected:
    QString m_texto;
};

// The stored text is a criterion name; its value is that criterion's value.
class TOperandoCadenaCalculado : public TOperandoCadena
{
public:
    using TOperandoCadena::TOperandoCadena;
    const QString &Valor() override { return m_valores.Valor(m_texto); }
};

class TCondicion
{
public:
    // operador: the stored comparison text; evaluar: op_logico is "AND".
    TCondicion(std::unique_ptr<TOperando> izquierdo, std::unique_ptr<TOperando> derecho,
               const QString &operador, bool evaluar);
    // The comparison's code: ">" 0, ">=" 1, "<" 2, "<=" 3, "=" 4, "<>" 5.
    static int CodigoOperador(const QString &operador);
    int Operador() const { return m_operador; }
    bool Evaluar() const { return m_evaluar; }
    // Whether the condition holds for the current values.
    bool Cumple();

private:
    std::unique_ptr<TOperando> m_izquierdo;
    std::unique_ptr<TOperando> m_derecho;
    int m_operador;
    bool m_evaluar;
};

class TAsignacion
{
public:
    TAsignacion(const TValoresCriterio &valores, const TFilaResultado &fila);
    const QString &Id() const { return m_id; }
    const QString &TipoAnalitica() const { return m_tipoAnalitica; }
    const QString &Analitica() const { return m_analitica; }
    // The claim kind: TRCR_SUELDO or TRCR_BANCO.
    const QString &Tipo() const { return m_tipo; }
    const QString &Formula() const { return m_formula.Texto(); }
    int DeltaFecha() const { return m_deltaFecha; }
    // The formula with the current values; EAsignacion "Error de conversión" when a value is not
    // a number, "Error al calcular la asignación" for any other failure.
    double Calcular();
    // Calcular as an amount, to the nearest ten-thousandth: the caller decides how small an
    // amount is dropped and rounds to cents.
    Currency CalcularImporte() { return Currency::DesdeReal(Calcular()); }

private:
    const TValoresCriterio &m_valores;
    QString m_id;
    QString m_tipoAnalitica;
    QString m_analitica;
    QString m_tipo;
    int m_deltaFecha;
    TFormula m_formula;
};

class TRegla
{
public:
    explicit TRegla(QString id) : m_id(std::move(id)) {}
    const QString &Id() const { return m_id; }
    const std::vector<std::unique_ptr<TCondicion>> &Condiciones() const { return m_condiciones; }
    const std::vector<std::unique_ptr<TAsignacion>> &Resultados() const { return m_resultados; }
    // Every evaluated condition holds (none evaluated: it holds); stops at the first that fails.
    bool Cumple();

private:
    friend class TInterpreteCobranza;
    QString m_id;
    std::vector<std::unique_ptr<TCondicion>> m_condiciones;
    std::vector<std::unique_ptr<TAsignacion>> m_resultados;
};

class TInterpreteCobranza
{
public:
    // Loads the criterion definitions and the rules of the set. A failing statement raises the
    // service error; a set stored in a way it cannot evaluate raises EInterpreteRegla.
    TInterpreteCobranza(CMutual &mutual, const QString &idJuegoReglas);
    ~TInterpreteCobranza();
    TInterpreteCobranza(const TInterpreteCobranza &) = delete;
    TInterpreteCobranza &operator=(const TInterpreteCobranza &) = delete;

    const QString &Interprete() const { return kInterpreteCobranza; }
    const QString &IdJuegoReglas() const { return m_idJuego; }

    // The member's figures, set before CargarValores.
    QString IdSocio;
    QString PeriodoAnterior; // "yyyymm"
    Currency DeudaMorosa;
    Currency DeudaTotal;

    // Computes the member's values of the criteria the set names: the figures above, and the
    // others with their SQL, "%IDSOCIO%" and "%PERIODOANT%" replaced by the escaped figures.
    void CargarValores();
    // The first rule, in evaluation order, whose conditions hold; false when none holds.
    bool Evaluar();
    // The rule of the last Evaluar that held, or none.
    const TRegla *ReglaAplicada() const { return m_reglaAplicada; }
    // The assignments of ReglaAplicada, in order; empty when none held.
    const std::vector<std::unique_ptr<TAsignacion>> &Resultados() const;

    const std::vector<std::unique_ptr<TRegla>> &Reglas() const { return m_reglas; }
    const QList<TFilaValorCriterio> &Criterios() const { return m_criterios; }
    TValoresCriterio &Valores() { return m_valores; }
    // The criteria CargarValores reads with a statement of their own: one statement each per
    // member.
    int SentenciasPorSocio() const { return int(m_leidos.size()); }

private:
    std::unique_ptr<TOperando> CrearOperando(const TFilaOperando &fila, QSet<QString> &nombres);
    void CargarReglas();
    QString ConsultaDe(const TFilaValorCriterio &criterio) const;

    CMutual &m_mutual;
    QString m_idJuego;
    QString m_calculado, m_constante, m_numerico, m_booleano, m_precalculado;
    QList<TFilaValorCriterio> m_criterios;
    std::vector<TFilaValorCriterio> m_leidos; // those the set names, in definition order
    std::vector<QString> m_precalculados;     // the names of those supplied by the caller
    std::vector<std::unique_ptr<TRegla>> m_reglas;
    TValoresCriterio m_valores;
    TRegla *m_reglaAplicada = nullptr;
};
