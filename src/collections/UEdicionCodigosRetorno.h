#pragma once
// The rules of the screen "ABM de Códigos de Retorno", without widgets: the banks and the
// classifications it offers, the codes of the chosen bank, the mode (browsing or a new code),
// what it enables, and each save as one unit of work. Failures are raised as the service gave
// them; the screen puts its own "No se pudo ..." before them. Codes are never deleted here.

#include "collections/UServicioCobranzas.h"

#include <QList>
#include <optional>

ORBELIA_EXCEPCION(EfrmABMCodigosRetornoError, EMutualError);

struct TOpcionCodigoRetorno
{
    QString valor;       // the bank's id, or the classification's variable
    QString descripcion; // what the screen shows
};

// What the screen's fields hold.
struct TCamposCodigoRetorno
{
    QString codigo;
    QString descripcion;
    int tipo = -1; // index among the classifications; -1: none chosen

    bool operator==(const TCamposCodigoRetorno &) const = default;
};

enum class TModoCodigosRetorno { Nuevo = 1, Navegacion = 3 };

class TEdicionCodigosRetorno
{
public:
    explicit TEdicionCodigosRetorno(CMutual &mutual);

    // Opening: browsing, the banks, the classifications, the first bank's codes.
    void Preparar();
    // The steps of the opening, each with its own failure for the screen to report.
    void CargarBancos();
    void CargarTipos(); // the definitions of type 15

    const QList<TOpcionCodigoRetorno> &Bancos() const { return m_bancos; }
    const QList<TOpcionCodigoRetorno> &Tipos() const { return m_tipos; }
    int Banco() const { return m_banco; }
    // Lists the bank's codes; no code selected.
    void ElegirBanco(int indice);
    const QList<TCodigoRetorno> &Codigos() const { return m_codigos; }
    int Seleccion() const { return m_seleccion; }
    TModoCodigosRetorno Modo() const { return m_modo; }

    // Selects a code (-1: none) and reads it again: the fields to show. A code that no longer
    // exists raises EfrmABMCodigosRetornoError "No se encontró el código de retorno <code>".
    TCamposCodigoRetorno Seleccionar(int indice);
    // A new code: nothing selected, empty fields.
    TCamposCodigoRetorno Nuevo();
    // Back to browsing with the selected code read again (or empty fields).
    TCamposCodigoRetorno Cancelar();

    bool PuedeNuevo() const;
    bool PuedeGrabar(const TCamposCodigoRetorno &campos) const;
    bool PuedeCopiar() const { return m_bancos.size() >= 2; }
    bool PuedeEliminar() const { return false; }

    // A new code is inserted and listed ("Se ha dado el alta correctamente" is the notice to
    // show); whatever the outcome the screen goes back to browsing with nothing selected. In
    // browsing mode the selected code is replaced, its key included, unless another user
    // changed it since it was read.
    QString Grabar(const TCamposCodigoRetorno &campos);

    // The banks the current one may copy from: all the others.
    QList<TOpcionCodigoRetorno> BancosParaCopiar() const;
    // Every code of that bank given to the current one, in one statement; the list is read
    // again. EMutualClaveDuplicada when the current bank already has one of them.
    void Copiar(const QString &idOrigen);

private:
    TCamposCodigoRetorno Campos(const TCodigoRetorno &c) const;
    QString BancoActual() const;

    TServicioCobranzas m_servicio;
    QString m_tipoBanco;
    QList<TOpcionCodigoRetorno> m_bancos;
    QList<TOpcionCodigoRetorno> m_tipos;
    int m_banco = -1;
    QList<TCodigoRetorno> m_codigos;
    int m_seleccion = -1;
    std::optional<TCodigoRetorno> m_leido; // the selected code as last read
    TModoCodigosRetorno m_modo = TModoCodigosRetorno::Navegacion;
};
