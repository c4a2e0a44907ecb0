#pragma once
// The rules of the editor "Reglas de Cobranza", without widgets: every rule set of the
// collection interpreter with its rules, conditions and assignments, the shared operand table
// with its reference counts, each record's pending state, the display and stored forms of the
// texts, the checks of each panel, creating, deleting and copying, and the save as one unit of
// work. The form shows what the unit holds and hands it what the user typed.
//
// The editor's records are separate from the interpreter's classes of the same names.

#include "rules/UServicioReglas.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The editor could not read the rules; the text says what could not be read.
ORBELIA_EXCEPCION(EReglasCarga, Exception);

namespace EdicionReglas {

// What the save does with a record.
enum TEstadoABM { eaAlta = 0, eaBaja = 1, eaModificacion = 2, eaSinCambios = 3 };

// The value types of operands, as the editor writes them.
inline const QString kNumerico = QStringLiteral("NUMERICO");
inline const QString kCadena = QStringLiteral("CADENA");
inline const QString kBooleano = QStringLiteral("BOOLEAN");
// The claim kinds of assignments ("Sueldo", "Banco").
inline const QString kSueldo = QStringLiteral("SUELD");
inline const QString kBanco = QStringLiteral("BANCO");
// The panels' complaint when a required field is empty.
inline const QString kFaltanCampos = QStringLiteral("Faltan completar campos");

class TEdicionReglas;

class TObjetoABM
{
public:
    virtual ~TObjetoABM() = default;
    TEstadoABM EstadoABM() const { return m_estado; }
    // Marked for deletion (or discarded, when never saved): no longer shown.
    bool Eliminado() const { return m_eliminado; }
    bool Guardado() const { return m_guardado; }

protected:
    friend class TEdicionReglas;
    // A record never saved has nothing to write; any other is deleted.
    void MarcarBaja()
    {
        m_estado = m_estado == eaAlta ? eaSinCambios : eaBaja;
        m_eliminado = true;
    }
    void MarcarModificado()
    {
        if (m_estado != eaAlta)
            m_estado = eaModificacion;
    }

    TEstadoABM m_estado = eaSinCambios;
    bool m_eliminado = false;
    bool m_guardado = false; // read from the database
};

class TCondicion : public TObjetoABM
{
public:
    const TFilaCondicion &Datos() const { return m_datos; }
    int Numero() const { return m_datos.nro; }
    int Orden() const { return m_datos.orden; }
    const QString &Operador() const { return m_datos.operador; }
    int OperandoIzq() const { return m_datos.operandoIzq; }
    int OperandoDer() const { return m_datos.operandoDer; }

private:
    friend class TEdicionReglas;
    TFilaCondicion m_datos;
    TFilaCondicion m_anterior; // as read
};

class TAsignacion : public TObjetoABM
{
public:
    const TFilaResultado &Datos() const { return m_datos; }
    // "[Nueva]" until saved.
    const QString &Id() const { return m_datos.id; }

private:
    friend class TEdicionReglas;
    TFilaResultado m_datos;
    TFilaResultado m_anterior;
    bool m_sinDelta = false; // new, and no delta typed yet
};

class TRegla : public TObjetoABM
{
public:
    const TFilaRegla &Datos() const { return m_datos; }
    // "[Nueva]" until saved.
    const QString &Id() const { return m_datos.id; }
    int Orden() const { return m_datos.orden; }
    const std::vector<std::unique_ptr<TCondicion>> &Condiciones() const { return m_condiciones; }
    const std::vector<std::unique_ptr<TAsignacion>> &Asignaciones() const { return m_asignaciones; }

private:
    friend class TEdicionReglas;
    TFilaRegla m_datos;
    TFilaRegla m_anterior;
    std::vector<std::unique_ptr<TCondicion>> m_condiciones;
    std::vector<std::unique_ptr<TAsignacion>> m_asignaciones;
};

class TJuegoReglas : public TObjetoABM
{
public:
    const TFilaJuegoReglas &Datos() const { return m_datos; }
    // "[Nuevo]" until saved.
    const QString &Id() const { return m_datos.id; }
    const QString &Descripcion() const { return m_datos.descripcion; }
    bool Activo() const { return m_datos.activo; }
    const std::vector<std::unique_ptr<TRegla>> &Reglas() const { return m_reglas; }

private:
    friend class TEdicionReglas;
    TFilaJuegoReglas m_datos;
    TFilaJuegoReglas m_anterior;
    std::vector<std::unique_ptr<TRegla>> m_reglas;
};

// An operand shared by every condition side with its text and value type. Its state follows its
// references: a new operand is written while used, a stored one is updated when its count
// changed and deleted when nothing uses it any more.
class TOperando : public TObjetoABM
{
public:
    const TFilaOperando &Datos() const { return m_datos; }
    int Id() const { return m_datos.id; }
    int Referencias() const { return m_datos.referencias; }
    const QString &Tipo() const { return m_datos.tipo; }
    const QString &Texto() const { return m_datos.texto; }
    const QString &TipoValor() const { return m_datos.tipoValor; }

private:
    friend class TEdicionReglas;
    void Recalcular();
    TFilaOperando m_datos;
    int m_referenciasLeidas = 0;
};

// A component the expression dialog offers: its text and the value types it serves.
struct TToken
{
    QString texto;
    QStringList tipos;
    bool operator==(const TToken &) const = default;
};

// The assignment panel as the user filled it.
struct TCamposAsignacion
{
    QString tipo;      // kSueldo, kBanco or empty
    QString expresion; // display form
    QString tipoAnalitica;
    QString analitica;
    QString delta; // as typed
};

enum class TLado { Izquierdo, Derecho };

class TEdicionReglas
{
public:
    explicit TEdicionReglas(CMutual &mutual);
    ~TEdicionReglas();
    TEdicionReglas(const TEdicionReglas &) = delete;
    TEdicionReglas &operator=(const TEdicionReglas &) = delete;

    CMutual &Mutual() const { return m_mutual; }

    // ---- loading ----
    // Reads the criterion definitions, the operands and every rule set with its rules,
    // conditions and assignments, replacing what the unit held. On failure raises an error
    // whose text starts with what could not be read ("No se pudieron cargar los operandos")
    // and leaves the unit empty.
    void Cargar();
    // Discards everything (after a save, until the next Cargar).
    void Vaciar();

    const std::vector<std::unique_ptr<TJuegoReglas>> &Juegos() const { return m_juegos; }
    const QList<TFilaValorCriterio> &Criterios() const { return m_criterios; }
    const std::map<int, std::unique_ptr<TOperando>> &Operandos() const { return m_operandos; }
    const TOperando *Operando(int id) const;
    // The employers' analytic type (TANA_DEPENDENCIA).
    const QString &TipoAnaliticaDependencia() const { return m_tipoAnaDependencia; }
    // Analytic types: id and description, by description.
    const QList<QPair<QString, QString>> &TiposAnalitica() const { return m_tiposAnalitica; }
    QString DescripcionTipoAnalitica(const QString &tipo) const;
    // The analytic's description, read once per type and analytic.
    QString DescripcionAnalitica(const QString &tipo, const QString &analitica);

    // ---- texts ----
    // Every criterion name in the stored text (a whole word, as written) becomes
    // "(" + description + ")".
    QString TextoMostrado(const QString &guardado) const;
    // Every "(" + description + ")" (any case) becomes the criterion's name; where two match at
    // one place, the first criterion in definition order wins.
    QString TextoGuardado(const QString &mostrado) const;
    // Whether the stored text names a criterion: its operand is then "CALC".
    bool NombraCriterio(const QString &guardado) const;
    // The display form of an operand; empty for none.
    QString TextoOperando(int id) const;
    // Left text, operator and right text separated by blanks.
    QString TextoCondicion(const TCondicion &c) const;
    // The rule panel's summary, one line each: "SI ", the conditions ("Y " before the second and
    // later ones), "ENTONCES ASIGNAR", the assignments.
    QStringList ResumenRegla(const TRegla &r);

    // ---- creating ----
    TJuegoReglas &CrearJuego();
    // Order: the largest of the set's rules + 1 (1 for the first).
    TRegla &CrearRegla(TJuegoReglas &juego);
    // "AND"; number and order: the largest of the rule's conditions + 1; no operands.
    TCondicion &CrearCondicion(TRegla &regla);
    TAsignacion &CrearAsignacion(TRegla &regla);
    // A new active set with that description and copies of every rule, condition and
    // assignment, all new; each operand side of a copied condition adds a reference.
    TJuegoReglas &CopiarJuego(const TJuegoReglas &origen, const QString &descripcion);

    // ---- panels: store what was typed; the message to show when it cannot be stored ----
    // "\"<text>\" no es un número válido" unless the text is an integer.
    static std::optional<QString> VerificarEntero(const QString &texto);
    std::optional<QString> GuardarJuego(TJuegoReglas &juego, const QString &descripcion,
                                        bool activo);
    std::optional<QString> GuardarRegla(TRegla &regla, const QString &orden);
    // Both sides must already have their operands.
    std::optional<QString> GuardarCondicion(TCondicion &condicion, const QString &orden,
                                            const QString &operador);
    std::optional<QString> GuardarAsignacion(TAsignacion &asignacion, const TCamposAsignacion &c);
    // The panel as it becomes when a claim kind is chosen: "Sueldo" takes the employers'
    // analytic type and clears the analytic.
    TCamposAsignacion ElegirTipo(TCamposAsignacion c, const QString &tipo) const;
    TCamposAsignacion CamposDe(const TAsignacion &a) const;

    // ---- condition sides ----
    // The value types a side may take: all three, narrowed to the type of each side that
    // already has an operand.
    QStringList TiposPermitidos(const TCondicion &c, TLado lado) const;
    // The criteria of those types as "(description)", then (conOperandos) the display form of
    // every operand in use of those types.
    QList<TToken> Tokens(const QStringList &tipos, bool conOperandos = true) const;
    // The side takes the operand with the text's stored form and that value type: an existing
    // one gains a reference, otherwise a new one is made. The side's previous operand is
    // released. Nothing changes when the text is the side's text already.
    void AsignarLado(TCondicion &c, TLado lado, const QString &textoMostrado,
                     const QString &tipoValor);

    // ---- deleting ----
    // A saved record is marked for deletion with everything below it, a new one is discarded;
    // the conditions below release their operands.
    void EliminarJuego(TJuegoReglas &juego);
    void EliminarRegla(TJuegoReglas &juego, TRegla &regla);
    void EliminarCondicion(TRegla &regla, TCondicion &condicion);
    void EliminarAsignacion(TRegla &regla, TAsignacion &asignacion);

    // ---- saving ----
    // Whether anything waits to be written.
    bool HayCambios() const;
    // Writes every pending change in one unit of work: operands, then each set with its rules,
    // conditions and assignments. EValida "Faltan completar campos" when a record is
    // incomplete; EReglasModificadas when another workstation changed what is written. On
    // failure nothing is written and the unit is as it was; after the commit the unit is
    // empty until the next Cargar.
    void Grabar();

private:
    TServicioReglas Servicio() const { return TServicioReglas(m_mutual); }
    void CargarTodo();
    // Adds one reference to the operand with that stored text and type, creating it if needed.
    int TomarOperando(const QString &guardado, const QString &tipoValor);
    void LiberarOperando(int id);
    void BajaCondicion(TCondicion &c);
    void BajaRegla(TRegla &r);
    bool Completa(const TCondicion &c) const;
    bool Completa(const TAsignacion &a) const;
    static bool CambiosDebajo(const TRegla &r);
    static bool CambiosDebajo(const TJuegoReglas &j);
    void GrabarJuego(TServicioReglas &s, const TJuegoReglas &j, const QHash<int, int> &ids) const;

    CMutual &m_mutual;
    QList<TFilaValorCriterio> m_criterios;
    std::map<int, std::unique_ptr<TOperando>> m_operandos;
    std::vector<std::unique_ptr<TJuegoReglas>> m_juegos;
    QString m_tipoAnaDependencia;
    QList<QPair<QString, QString>> m_tiposAnalitica;
    QHash<QString, QString> m_descripcionesAnalitica; // type + "|" + analytic
};

} // namespace EdicionReglas
