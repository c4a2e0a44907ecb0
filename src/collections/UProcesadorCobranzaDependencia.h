#pragma once
// Employers ("dependencias") deduct from their employees' pay both the association's dues and
// loan instalments (one code, the employer's codigo_prestaciones) and the contributions to
// benefit plans (one code per plan). The order writes one main file with the member lines and,
// for each plan of the employer with news (members joining or leaving it), a news file or a
// printed listing; the employer answers with what it actually deducted per member and code.
// Dues lines become total or partial collections against what was ordered, plan lines are
// posted to the plan's account and may reveal the member's gross salary.
//
// The files are ISO-8859-1 with CR LF. A received line whose member cannot be told (unknown,
// left, two members with the same file number) or whose plan has no account is never posted:
// it is kept in NoAplicados with its reason and shown to the user.

#include "collections/UInterfazArchivoPlano.h"
#include "collections/UProcesadorCobranza.h"
#include "collections/UServicioDependencias.h"

#include <QHash>
#include <QMap>
#include <QSet>

ORBELIA_EXCEPCION(EProcesadorCobranzaDependencia, EProcesadorCobranza);

// A benefit-plan concept of the employer (a planes row).
struct TDescuento
{
    QString CodigoPrestacion;
    QString IdPlan;
    QString Archivo; // full path of its news file
    QString CuentaContable;
    QString ValorAlta;     // sent for a member joining the plan
    QString ValorBaja;     // sent for a member leaving it
    Currency FactorSueldo; // the deduction times this is the gross salary; 0: not used
};

// What the order asked of one member.
struct TOrdenSocio
{
    QString IdSocio;
    QString Legajo;
    QString Descripcion;
    Currency SueldoBruto;
    Currency Importe;
};

// A received line that is not posted, and why.
struct TRegistroNoAplicado
{
    QString archivo; // the file the employer sent
    int linea = 0;   // its line there
    QString dato;    // what identifies the member on the line (file number, document, name)
    QString codigo;
    Currency importe;
    QString motivo;
};

class TProcesadorCobranzaDependencia : public TProcesadorCobranza
{
public:
    static constexpr int ComandoListadoEnvio = 0;

    TProcesadorCobranzaDependencia();
    ~TProcesadorCobranzaDependencia() override;

    QString TipoAnaliticaDependencia;     // definition TANA_DEPENDENCIA, taken on first use
    QString ArchivoUnido;                 // the single file the received files were joined into
    QMap<QString, TDescuento> Descuentos; // by plan code
    QString CodigoPrestaciones;           // the employer's code of dues and instalments
    QString NombreDependencia;            // titles the boxes and the chooser
    QStringList ArchivosRecepcion;        // full paths of the received files
    QHash<QString, TOrdenSocio> OrdenesSocios; // by member

    // The lines of the last answer read that are not posted (filled while loading).
    const QList<TRegistroNoAplicado> &NoAplicados() const { return m_noAplicados; }
    // Each line not posted as the load finds it; unassigned, one box lists them at the end.
    std::function<void(const TRegistroNoAplicado &)> OnRegistroNoAplicado;

    QString ObtenerTipoAnalitica() override;
    // The boxes about news are shown once the order is recorded, not while it holds its unit.
    bool GenerarOrdenCobranza(Currency importeTotal) override;
    void CargarCobranza() override;
    void AbrirArchivoEnvio() override;
    void AbrirArchivoRecepcion() override;
    void CerrarArchivoRecepcion() override;
    qint64 TamanoArchivo() override;
    qint64 PosicionArchivo() override;
    // The news the order sent are pending again.
    void AnularOrdenCobranza(const QString &idComprob) override;
    // Legislatura and Hospital Garrahan add command 0, the send listing of news.
    QList<TComandoProcesadorCobranza> ObtenerComandos() override;
    void EjecutarComando(const TComandoProcesadorCobranza &comando,
                         const QStringList &parametros) override;

    [[noreturn]] virtual void LanzarError(const QString &mensaje) = 0;
    virtual QString NombreArchivoConcepto(const QString &codigo) = 0;
    // Empty: the employer row's nom_arch_envio.
    virtual QString NombreArchivoPrestaciones();
    // Joins ArchivosRecepcion into one file and returns its path.
    virtual QString UnirArchivosRecepcion() = 0;

    // The employer's plans into Descuentos; soloPendientes keeps only those with news not yet
    // sent whose concept no order of the period mentions.
    void CargarDescuentos(bool soloPendientes);
    void CargarOrdenesSocios();

    // The send listing of news (command 0), which the collection listings provide.
    using TListadoEnvioNovedades = TListadoControlEnvio;
    static void RegistrarListadoEnvioNovedades(TListadoEnvioNovedades listado);
    void ImprimirListadoEnvioNovedades(const QString &idComprob);

    // The salary a plan deduction shows: factor times the amount, to the cent (half away from
    // zero).
    static Currency SueldoPorFactor(Currency factor, Currency deducido);
    // An amount as the employers write it: digits, optionally a point and one or two decimals.
    // Nothing for anything else (a comma, a sign, letters).
    static std::optional<Currency> LeerImporte(const QString &texto);

protected:
    TServicioDependencias ServicioDep() const { return TServicioDependencias(M()); }
    void ReiniciarArchivoEnvio() override;
    void DescartarArchivoEnvio() override;
    // Whether the plans' news go to files the user names (Legislatura prints them instead).
    virtual bool EscribeArchivosNovedades() const { return true; }
    // Whether CerrarArchivoRecepcion deletes the joined file.
    virtual bool BorraArchivoUnido() const { return true; }
    virtual bool OfreceListadoEnvio() const { return false; }

    // Errors of the file layer raised as the processor's own class; the service object's pass
    // through unchanged.
    template <class F> auto ComoPropio(F &&f) -> decltype(f());

    // A box shown after the order's unit ends (recorded or not), once.
    void Avisar(const QString &texto, const QString &titulo, bool error);
    // A received line not posted.
    void NoAplicado(const TRegistroNoAplicado &r);
    // An error box about the received file, while loading only and once per text.
    void ErrorAlCargar(const QString &texto);

    // The dues or plan code of a line whose member was found, for Legislatura and Gobierno de
    // la Ciudad: fills the record or, when it cannot be posted, leaves it tcNoProcesar.
    void ClasificarRegistro(TRegistroCobranza &r, const QString &codigo, Currency cobrado,
                            const TRegistroNoAplicado &origen);
    // A plan line: tcDescuentos to the plan's account, and while posting the member's salary.
    bool RegistroDePlan(TRegistroCobranza &r, const TDescuento *plan, const QString &codigo,
                        Currency cobrado, const TRegistroNoAplicado &origen);
    // A dues line against what the order asked.
    void RegistroDeCuota(TRegistroCobranza &r, Currency cobrado);
    // The member the lookup found, or empty with the line listed as not posted.
    QString SocioUnico(const TSociosEncontrados &e, const TRegistroNoAplicado &origen);

    // The text right-aligned in a field of ancho; raises (never cuts) when it does not fit.
    QString CampoDerecha(const QString &texto, int ancho, const QString &que);
    // The employer's row; raises when it is missing.
    PRecSet FilaDependencia();
    // The member's row for a record of the order; raises when it is missing.
    PRecSet FilaSocio(const QString &idSocio);
    // Writes a plan's news file: every line given, in order; false (with a box) on failure.
    bool EscribirArchivoNovedades(const QString &ruta, const QStringList &lineas,
                                  const QString &codigo);
    // Opens ArchivoUnido for reading with the first line read.
    void AbrirArchivoUnido();
    // Where line n of the joined file came from.
    TRegistroNoAplicado Origen(int lineaUnida) const;
    // The list of lines not posted, as one text.
    QString TextoNoAplicados() const;

    std::unique_ptr<TInterfazArchivoPlano> m_archivo;
    QString m_archivoEnvio; // chosen once; a unit run again writes it from the start
    // Per line of the joined file (from 1), the received file and line it came from.
    QList<QPair<QString, int>> m_origenes;

private:
    void AbrirEnvio();

    struct TAviso
    {
        QString texto;
        QString titulo;
        bool error;
    };
    QList<TAviso> m_avisos;
    QList<TRegistroNoAplicado> m_noAplicados;
    QSet<QString> m_erroresMostrados;
};

template <class F> auto TProcesadorCobranzaDependencia::ComoPropio(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const EProcesadorCobranza &) {
        throw;
    } catch (const Exception &e) {
        if (dynamic_cast<const ENucleoError *>(&e) || dynamic_cast<const EValida *>(&e))
            throw;
        LanzarError(e.Mensaje());
        throw; // LanzarError always raises
    }
}

// The processors' file choosers through the dialog seam: one file when sending or receiving
// (a save dialog when the file is to be written), several for an answer in pieces.
void AsignarSelectorArchivos(TProcesadorCobranza &procesador, bool envio);
