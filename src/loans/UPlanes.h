#pragma once
// Plans: the product behind every loan, purchase order and fixed benefit. The service reads and
// writes the `planes` rows; TEdicionPlan holds the form's rules without widgets: which fields a
// type uses (the others are written NULL), the rate typed as a percentage and stored as a
// fraction, what "Grabar" needs, and each save as one unit of work that never overwrites what
// another workstation saved meanwhile.

#include "core/uMutual.h"

#include <QList>
#include <QString>
#include <optional>

ORBELIA_EXCEPCION(EPlanModificado, EMutualError);

// One `planes` row. Texts as stored; an empty text is NULL.
struct TPlan
{
    QString idplan;
    QString descripcion;
    QString nivel;
    QString nivelUsuario;
    QString cuotas;
    QString tnav; // fraction, "0.0725"
    QString idTipoAnalitica;
    QString idAnalitica;
    QString idCuentaContable;
    QString obtencionDescuento; // M, T, X (F is not maintained here)
    bool permiteMasDeUno = false;
    bool suspendido = false;
    bool especial = false;
    QString proveedEnCuotas; // "1", "0" or empty
    QString tipo;            // D, C, P
    QString induccion;
    QString codigoPrestacion;
    QString factorSueldo;
    QString valorAlta;
    QString valorBaja;
    bool ignorarGastosIntereses = false;
};

struct TPlanListado
{
    QString idplan;
    QString descripcion;
    QString tipo;
    QString obtencionDescuento;
};

class TServicioPlanes
{
public:
    explicit TServicioPlanes(CMutual &mutual) : m(mutual) {}

    QList<TPlanListado> Listar();
    // Nothing when there is no such plan.
    std::optional<TPlan> Obtener(const QString &id);
    // The row's columns joined, for telling whether another workstation changed it.
    QString Imagen(const QString &id, bool bloquear);
    // Inserts with a new code from the plans' sequence; the code.
    QString Alta(const TPlan &p);
    // Updates every column; EPlanModificado when the row no longer reads as `imagen`.
    void Modificar(const TPlan &p, const QString &imagen);
    QList<QPair<QString, QString>> ListarCuentas();
    QList<QPair<QString, QString>> ListarTiposAnalitica();

private:
    QStringList ListaValores(const TPlan &p) const;
    CMutual &m;
};

// A percentage typed with up to three integer digits and two decimals ("7.25", "60", "7,5")
// as the stored fraction ("0.0725", "0.6"); nothing when it is not one.
std::optional<QString> PorcentajePlanAFraccion(const QString &texto);
// A stored fraction as the percentage shown, two decimals ("0.0725" → "7.25").
QString FraccionAPorcentajePlan(const QString &fraccion);

class TEdicionPlan
{
public:
    explicit TEdicionPlan(CMutual &mutual) : m(mutual), m_servicio(mutual) {}

    TServicioPlanes &Servicio() { return m_servicio; }

    // "TNAV:" for loans and for purchases the association finances, "Comisión:" otherwise.
    static QString EtiquetaTasa(const QString &tipo, const QString &proveedEnCuotas);
    // The columns a type does not use, emptied (written NULL).
    static TPlan Normalizado(TPlan p);
    // What "Grabar" needs for the plan; `nuevo` false asks for the code too.
    static bool PuedeGrabar(const TPlan &p, bool nuevo);
    // A numeric field as typed: empty or a number; otherwise its message
    // ("\"%s\" no es un número válido").
    static std::optional<QString> ErrorNumero(const QString &texto);

    // Reads the plan to edit, keeping what it looked like.
    std::optional<TPlan> Cargar(const QString &id);
    // Alta (nuevo) or modificación in one unit of work; the plan's code. Raises the service's
    // failure (EPlanModificado when another workstation changed the row since it was read).
    QString Grabar(const TPlan &p, bool nuevo);

private:
    CMutual &m;
    TServicioPlanes m_servicio;
    QString m_imagen;
    QString m_cargado;
};
