#pragma once
// The rules of the screen "Saldo de Cuentas Corrientes", without widgets: the analytic types,
// the analytic account looked at, its balance per ledger account, the parameters of its
// statement, the printed summary, and what each variant of the enquiry does differently (the
// member variant works on the active member and reminds that it did not change it; the
// collections, treasury and suppliers variants start on their analytic type).

#include "platform/UInforme.h"
#include "reports/UEstadoCuenta.h"
#include "reports/UServicioSaldos.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class TVarianteSaldos { Socio, Cobranza, Tesoreria, Proveedores };

// The variant of a controller's name ("TConsultarSaldosSocio", …); nothing for another name.
std::optional<TVarianteSaldos> VarianteDeControlador(const QString &nombre);

class TConsultaSaldos
{
public:
    TConsultaSaldos(CMutual &mutual, TVarianteSaldos variante);

    TVarianteSaldos Variante() const { return m_variante; }

    // The opening's steps, each with its own failure for the screen to report. Limpiar empties
    // the account and its balances; CargarTiposAnalitica lists the types; SeleccionarTipoInicial
    // chooses the variant's type; TomarSocioActivo (member variant) looks at the active member,
    // EConsultarSaldosError "Debe seleccionar un Socio" when there is none.
    void Limpiar();
    void CargarTiposAnalitica();
    void SeleccionarTipoInicial();
    void TomarSocioActivo();

    const QList<TTipoAnalitica> &Tipos() const { return m_tipos; }
    int Tipo() const { return m_tipo; }
    // The member variant works on members only.
    bool TipoHabilitado() const { return m_variante != TVarianteSaldos::Socio; }
    // EConsultarSaldosError "No se encontró el tipo de analítica <id>".
    void SeleccionarTipoAnalitica(const QString &id);
    // Another type: no account is looked at any more.
    void CambiarTipoAnalitica(int indice);
    QString IdTipo() const;
    QString DescripcionTipo() const;
    QString TipoSocio() const { return m_tipoSocio; }
    // The type chosen is the members' (their search is the member search).
    bool EsSocio() const { return !m_tipoSocio.isEmpty() && IdTipo() == m_tipoSocio; }

    // The analytic account looked at (its balances are not read yet).
    void ElegirAnalitica(const QString &codigo, const QString &nombre);
    const QString &Codigo() const { return m_codigo; }
    const QString &Nombre() const { return m_nombre; }

    // The balance per ledger account, all lines; raises (the screen says "No se pudieron
    // calcular los saldos") and then shows none.
    void CargarSaldos();
    const QList<TSaldoCuenta> &Saldos() const { return m_saldos; }
    Currency Total() const;

    // The statement's eight parameters for the account of row i: account, its description,
    // the type's description, the analytic code and name, the type, the presentation's letter
    // and "1" for all lines ("Todos") or "0".
    QStringList ArgumentosDetalle(int i, TPresentacion presentacion, bool todos) const;

    // The member variant, on leaving: when another member than the active one was looked at,
    // "Recuerde que no cambió el Socio Activo, que continua siendo <name>"; otherwise empty.
    QString Recordatorio() const;

    // The printed summary of what is shown; the installation's description from ORBELIA.INI.
    QDateTime momento = QDateTime::currentDateTime();
    Informes::TInforme Informe() const;

private:
    TServicioSaldos m_servicio;
    TVarianteSaldos m_variante;
    QString m_tipoSocio;
    QList<TTipoAnalitica> m_tipos;
    int m_tipo = -1;
    QString m_codigo;
    QString m_nombre;
    QList<TSaldoCuenta> m_saldos;
};
