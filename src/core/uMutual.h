#pragma once
// The association's service object: transactions, branch number, parameters, the business
// rules of dropping vouchers and the search helpers of the common dialogs. The area
// operations are added by each area's logic units.

#include "core/UNucleo.h"

#include <QList>
#include <QPair>

ORBELIA_EXCEPCION(EMutualError, ENucleoError);
ORBELIA_EXCEPCION(EMutualCierreError, EMutualError);
ORBELIA_EXCEPCION(EMutualBajaComprobanteError, EMutualError);
ORBELIA_EXCEPCION(EMutualClaveDuplicada, EMutualError);
ORBELIA_EXCEPCION(EMutualMySQLError, EMutualError);
ORBELIA_EXCEPCION(EMutualMySQLClaveDuplicada, EMutualClaveDuplicada);
// The server gave up on a deadlock or a lock wait: the unit of work may be run again.
ORBELIA_EXCEPCION(EMutualBloqueo, EMutualMySQLError);
// The connection with the server was lost.
ORBELIA_EXCEPCION(EMutualConexionPerdida, EMutualMySQLError);

class CMutual;

// What the voucher drop needs of the collections area: annulling a collection order through the
// processor named in the employer's or bank's row. The collections area installs it.
class IAnulacionOrdenesCobranza
{
public:
    virtual ~IAnulacionOrdenesCobranza() = default;
    // True when the order was annulled and the drop may go on; EMutualBajaComprobanteError
    // when no processor has that name.
    virtual bool AnularOrden(CMutual &mutual, const QString &procesador,
                             const QString &idComprob) = 0;
    // The installed one, or nothing while the collections area is not part of the program.
    static IAnulacionOrdenesCobranza *Instalada();
    static void Instalar(IAnulacionOrdenesCobranza *anulacion);
};

class CMutual : public TNucleo
{
public:
    CMutual();
    ~CMutual() override;

    void IniciarTransaccion() override;
    void ConfirmarTransaccion() override;
    void AnularTransaccion() override;
    bool EnTransaccion() override;
    QString Sucursal() override;
    bool BajaComprobante(const QString &id) override;

    // Definicion("PAR_" + upper-cased name), required.
    QString Parametro(const QString &nombre);
    QDate FechaSistema() const { return QDate::currentDate(); }
    QString IdFormPorNombre(const QString &nombre);

    // Searches of the common dialogs. The typed text matches literally (its % and _ are no
    // wildcards); the conditions are column = value pairs, the columns named by code and the
    // values quoted here; tables and columns never come from what the user typed.
    using TCondiciones = QList<QPair<QString, QString>>;
    // Subjects whose id ends with the text.
    PRecSet BuscarAnaliticaPorCodigo(const QString &tipoAnalitica, const QString &texto,
                                     const TCondiciones &condiciones = {});
    // Subjects whose description contains the text, ordered by description.
    PRecSet BuscarAnaliticaPorDescripcion(const QString &tipoAnalitica, const QString &texto,
                                          const TCondiciones &condiciones = {});
    // Rows whose upper-cased column starts with the upper-cased text.
    PRecSet BuscarPorColumna(const QString &tabla, const QString &columna,
                             const TCondiciones &condiciones, const QString &texto);
    // Rows whose upper-cased column ends with the upper-cased text.
    PRecSet BuscarPorFinDeColumna(const QString &tabla, const QString &columna,
                                  const TCondiciones &condiciones, const QString &texto);

protected:
    // The business steps of dropping a voucher of that type, inside the drop's unit.
    bool PasosDeBaja(const QString &id, const QString &tipo, const cRecSet &comp);

    QString m_sucursal;
};

// The one service object of the run (nothing before the main window creates it).
CMutual *MutualActual();
// The service object a window was given (tests give theirs), or else the run's one;
// "No hay conexión con la base de datos" when there is neither.
CMutual &MutualAsignadaOActual(CMutual *asignada);
