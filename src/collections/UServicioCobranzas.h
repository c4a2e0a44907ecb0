#pragma once
// The collection operations of the service object: the registry of generated orders, the
// return codes and their cached descriptions, the files each channel remembers, and the debit
// registrations of the banks that need them. Every statement runs through the service object,
// so a database failure follows its error convention; every value enters through its quoting.

#include "core/uMutual.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <vector>

// One row of codigos_retorno.
struct TCodigoRetorno
{
    QString tipoAnalitica;
    QString idAnalitica;
    QString codigo;
    QString descripcion;
    QString tipo; // the variable of one of the definitions of type 15
};

// An open item (apl_comprob, apl_cuota) of one subject in one account, with its balance.
struct TItemAbierto
{
    QString idAnalitica;
    QString cuenta;
    QString aplComprob;
    int aplCuota = 0;
    QDate fecha;      // of the line that opened it
    qint64 saldo = 0; // cents, debits positive
};

// Which open items ItemsAbiertos lists; empty fields do not filter.
struct TFiltroItemsAbiertos
{
    QString tipoAnalitica;
    QStringList ids;              // the subjects (required)
    QString cuenta;               // required
    QString tipoAnaliticaComprob; // of the voucher that opened the item
    QString idAnaliticaComprob;
    QString periodo;           // of the opening line's date
    bool hastaPeriodo = false; // set: up to the end of the period; clear: within it
};

class TServicioCobranzas
{
public:
    explicit TServicioCobranzas(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    // ---- generated orders ----
    // A generated order of that channel, employer and period exists and is not annulled.
    bool ExisteOrdenGenerada(const QString &tipoAnalitica, const QString &idAnalitica,
                             const QString &periodo, const QString &idDependencia);
    void RegistrarOrdenGenerada(const QString &idComprob, const QString &periodo,
                                const QString &idDependencia, const QString &idAnalitica,
                                const QString &tipoAnalitica);
    void AnularOrdenGenerada(const QString &idComprob);
    // Valid order vouchers of the channel in the period.
    int ContarOrdenesPeriodo(const QString &tipoAnalitica, const QString &idAnalitica,
                             const QString &periodo);

    // ---- the files a channel remembers ----
    void GuardarArchivoEnvio(const QString &tipoAnalitica, const QString &idAnalitica,
                             const QString &nombre, const QString &ruta);
    void GuardarArchivoRecepcion(const QString &tipoAnalitica, const QString &idAnalitica,
                                 const QString &nombre, const QString &ruta);

    // ---- debit registrations ----
    bool ExisteAltaDebito(const QString &tipoAnalitica, const QString &idAnalitica,
                          const QString &idSocio);
    // extra empty: NULL.
    void RegistrarAltaDebito(const QString &tipoAnalitica, const QString &idAnalitica,
                             const QString &extra, const QString &idComprob,
                             const QString &idSocio);
    void EliminarAltasDebito(const QString &idComprob);
    // The member's registrations with the channels of that type (only one channel when
    // idAnalitica is given) are no longer valid; the number of registrations changed.
    qint64 InvalidarAltasDebito(const QString &idSocio, const QString &tipoAnalitica,
                                const QString &idAnalitica = QString());

    // ---- return codes ----
    // The description of a channel's code, empty when it has none; kept by the service object
    // until a return code is written.
    QString DescripcionCodigoRetorno(const QString &tipoAnalitica, const QString &idAnalitica,
                                     const QString &codigo);
    PRecSet ListarCodigosRetorno(const QString &tipoAnalitica, const QString &idAnalitica);
    PRecSet BuscarCodigoRetorno(const QString &tipoAnalitica, const QString &idAnalitica,
                                const QString &codigo);
    void BorrarCodigoRetorno(const QString &tipoAnalitica, const QString &idAnalitica,
                             const QString &codigo);
    void AltaCodigoRetorno(const TCodigoRetorno &codigo);
    // Replaces the code as it was read (anterior, its key and its values) with nuevo, key
    // included, in one unit: EMutualError when another user changed or removed it meanwhile.
    void ModificarCodigoRetorno(const TCodigoRetorno &anterior, const TCodigoRetorno &nuevo);
    // Every code of one channel given to another, in one statement; EMutualClaveDuplicada when
    // the target already has one of the codes. The number of codes copied.
    qint64 CopiarCodigosRetorno(const QString &tipoOrigen, const QString &idOrigen,
                                const QString &tipoDestino, const QString &idDestino);
    // Definitions of a type (15: the classifications of return codes), in key order.
    PRecSet ListarDefinicionesTipo(int tipo);
    // The subjects of an analytic type (banks, employers), by description.
    PRecSet ListarAnaliticas(const QString &tipoAnalitica);

    QString Parametro(const QString &nombre) { return m.Parametro(nombre); }

    // ---- for postings of many members ----
    // The open items of many subjects in one account at once, with the balances ConsultarSaldos
    // gives, read through each subject's own lines: an item that thousands of members share (an
    // order's) is not read whole for each of them. Sorted by subject, opening date, voucher,
    // instalment.
    std::vector<TItemAbierto> ItemsAbiertos(const TFiltroItemsAbiertos &filtro);
    // The same for the items a channel's vouchers opened within a period (tipoAnaliticaComprob,
    // idAnaliticaComprob and periodo required, hastaPeriodo clear): first the items the subjects'
    // lines of the period open, then those items' lines, each read once for every subject that
    // shares it, so that neither the subjects' older history nor a shared item is read again and
    // again.
    std::vector<TItemAbierto> ItemsAbiertosDelCanal(const TFiltroItemsAbiertos &filtro);
    // Which of the ids are subjects of the analytic type.
    QSet<QString> AnaliticasExistentes(const QString &tipoAnalitica, const QStringList &ids);

private:
    void OlvidarCodigosRetorno();
    void GuardarArchivo(const QString &tipoAnalitica, const QString &idAnalitica,
                        const QString &columnaRuta, const QString &columnaNombre,
                        const QString &nombre, const QString &ruta);

    CMutual &m;
};
