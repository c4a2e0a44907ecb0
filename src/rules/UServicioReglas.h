#pragma once
// The collection rules' operations of the service object: the rule sets, their rules,
// conditions, shared operands and assignments, and the criterion values the rules may name.
// Every statement runs through the service object, so a database failure follows its error
// convention; every value enters the statements quoted.
//
// Updates and deletes carry the row as it was read: when another workstation changed or removed
// it meanwhile, EReglasModificadas is raised and the caller's unit of work writes nothing.

#include "core/uMutual.h"

#include <QList>
#include <QPair>
#include <optional>

// The interpreter every row of the collection rules belongs to.
inline const QString kInterpreteCobranza = QStringLiteral("INTERPRETE_CRITERIOCOBRANZA");

ORBELIA_EXCEPCION(EReglasModificadas, EMutualError);

struct TFilaJuegoReglas
{
    QString id;
    QString interprete;
    QString descripcion;
    bool activo = false;
    bool operator==(const TFilaJuegoReglas &) const = default;
};

struct TFilaRegla
{
    QString id;
    QString idJuego;
    QString interprete;
    int orden = 0;
    bool operator==(const TFilaRegla &) const = default;
};

// A condition; an operand id of -1 is none.
struct TFilaCondicion
{
    QString idRegla;
    int nro = 0;
    int orden = 0;
    QString opLogico;
    int operandoIzq = -1;
    QString operador;
    int operandoDer = -1;
    bool operator==(const TFilaCondicion &) const = default;
};

struct TFilaOperando
{
    int id = -1;
    QString interprete;
    QString tipo;
    QString texto;
    QString tipoValor;
    int referencias = 0;
    bool operator==(const TFilaOperando &) const = default;
};

// An assignment (resultados_cobranza); an empty analytic is stored as NULL.
struct TFilaResultado
{
    QString id;
    QString tipo;
    QString asignacion;
    QString tipoAnalitica;
    QString analitica;
    int deltaFecha = 0;
    bool operator==(const TFilaResultado &) const = default;
};

struct TFilaValorCriterio
{
    QString id;
    QString interprete;
    QString nombre;
    QString descripcion;
    QString tipo;
    QString obtencionValor;
    QString tipoValor;
};

class TServicioReglas
{
public:
    explicit TServicioReglas(CMutual &mutual) : m(mutual) {}

    CMutual &Mutual() const { return m; }

    // ---- reading ----
    QList<TFilaValorCriterio> ListarValoresCriterio(const QString &interprete);
    // In evaluation order; rules of one order by id, so that the order is always the same.
    QList<TFilaRegla> ListarReglasJuego(const QString &interprete, const QString &idJuego);
    // In evaluation order; conditions of one order by number.
    QList<TFilaCondicion> ListarCondicionesRegla(const QString &idRegla);
    // The operand of one side of a condition; nothing when the side has none.
    std::optional<TFilaOperando> OperandoCondicion(const QString &idRegla, int nroCond,
                                                   bool izquierdo);
    // The rule's assignments, by id.
    QList<TFilaResultado> ListarResultadosRegla(const QString &idRegla);
    // The rule sets that have at least one rule, by id.
    QList<TFilaJuegoReglas> ListarJuegosReglas(const QString &interprete);
    // Every rule set with each of its rules, ordered by set and rule id.
    QList<QPair<TFilaJuegoReglas, TFilaRegla>> ListarJuegosYReglas(const QString &interprete);
    // The rule sets that have no rule, by id.
    QList<TFilaJuegoReglas> ListarJuegosSinReglas(const QString &interprete);
    QList<TFilaOperando> ListarOperandos(const QString &interprete);
    // Analytic types (id, description), by description.
    QList<QPair<QString, QString>> ListarTiposAnalitica();

    // ---- rule sets ----
    // The new set's id (next NucleoSeqIDJuegosReglas); d.id is not read.
    QString AltaJuegoReglas(const TFilaJuegoReglas &d);
    void ModificarJuegoReglas(const TFilaJuegoReglas &anterior, const TFilaJuegoReglas &nuevo);
    // Only the set's row: the caller deletes what is below it in the same unit.
    void BajaJuegoReglas(const TFilaJuegoReglas &anterior);
    // Locks the set's row until the unit ends; EReglasModificadas when it is gone.
    void BloquearJuegoReglas(const QString &id);

    // ---- rules ----
    QString AltaRegla(const TFilaRegla &d);
    void ModificarRegla(const TFilaRegla &anterior, const TFilaRegla &nuevo);
    void BajaRegla(const TFilaRegla &anterior);
    void BloquearRegla(const QString &id);

    // ---- conditions ----
    void AltaCondicion(const TFilaCondicion &d);
    void ModificarCondicion(const TFilaCondicion &anterior, const TFilaCondicion &nuevo);
    void BajaCondicion(const TFilaCondicion &anterior);

    // ---- operands ----
    // Inserts every column (the id comes from the caller).
    void AltaOperando(const TFilaOperando &d);
    // The operand with exactly that text and value type, its row locked; nothing when none.
    std::optional<int> BuscarOperando(const QString &interprete, const QString &texto,
                                      const QString &tipoValor);
    // The largest operand id (0 when there is none), the end of the table locked so that two
    // workstations do not give a new operand the same id.
    int MayorIdOperando();
    // Adds to the reference count as it stands now, so that what other workstations added or
    // released meanwhile is kept; EReglasModificadas when the operand is gone.
    void SumarReferenciasOperando(int id, int delta);
    // Deletes the operand when no condition side uses it any more.
    void BorrarOperandoSinReferencias(int id);

    // ---- assignments ----
    QString AltaResultado(const TFilaResultado &d);
    void ModificarResultado(const TFilaResultado &anterior, const TFilaResultado &nuevo);
    void VincularResultado(const QString &idRegla, const QString &idResultado);
    // Only the link: the assignment's row stays.
    void DesvincularResultado(const QString &idRegla, const QString &idResultado);

    // ---- reading rows ----
    static TFilaJuegoReglas LeerJuego(const cRecSet *r);
    static TFilaRegla LeerRegla(const cRecSet *r);
    static TFilaCondicion LeerCondicion(const cRecSet *r);
    static TFilaOperando LeerOperando(const cRecSet *r);
    static TFilaResultado LeerResultado(const cRecSet *r);
    static TFilaValorCriterio LeerValorCriterio(const cRecSet *r);

private:
    // Raises EReglasModificadas unless the statement changed exactly one row.
    void EjecutarUno(const QString &sql, const QString &que);
    QString CondJuego(const TFilaJuegoReglas &d) const;
    QString CondRegla(const TFilaRegla &d) const;
    QString CondCondicion(const TFilaCondicion &d) const;
    QString CondResultado(const TFilaResultado &d) const;

    CMutual &m;
};
