#pragma once
// Member maintenance "ABM de Socios": creates and edits members. The rules live in the logic
// unit TEdicionSocio; the form copies its widgets into the unit, shows what the unit answers
// and opens the small dialogs (amount, search, duplicated CUIL).

#include "core/uMutual.h"
#include "members/UEdicionSocio.h"
#include "ui/UNewForm.h"

#include <QList>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Ui {
class TfrmABMSocios;
}

class TfrmABMSocios : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmABMSocios(QWidget *padre = nullptr);
    ~TfrmABMSocios() override;

    // Arguments: the permission set as decimal text and "1" for consultation mode; without
    // them the properties keep what was assigned. Each opening starts a new edit.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    bool ModoConsulta() const { return m_modoConsulta; }
    void AsignarModoConsulta(bool modo);
    TPermisosABMSocios Permisos() const { return m_permisos; }
    void AsignarPermisos(TPermisosABMSocios permisos);

    // The member shown (empty for a new record).
    QString CodigoActual() const;
    bool ModoNuevo() const;
    // Loads a member into the form (an empty code clears it).
    void CargarSocio(const QString &codigo);
    // The edit the form shows; nothing before Preparar.
    const TEdicionSocio *Edicion() const { return m_edicion.get(); }

    // The calculated approved amount of the unit.
    Currency AprobadoCalculado() const;

    // Escape, "Salir" and the window's close ask before dropping unsaved changes.
    void reject() override;

public slots:
    void btnNuevoClick();
    void btnGrabarClick();
    void btnCancelarClick();
    void btnSalirClick();
    void btnBuscarClick();
    // Reads the widgets into the unit and applies what it enables.
    void ActualizarAcciones();

protected:
    void hideEvent(QHideEvent *e) override;
    // Read-only lists and marks ignore the mouse and the keys that would change them.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    std::unique_ptr<Ui::TfrmABMSocios> ui;

    CMutual &Mutual() const;
    // Which member of the record each field, list and check box shows.
    void Vincular();
    void LlenarListas();
    // Opens a reference table's form (by class) and reads the lists again.
    void AbrirTabla(const QString &clase, const QString &argumento);
    void LeerCampos();
    void MostrarCampos();
    void MostrarListas();
    void MostrarImportes();
    void AplicarHabilitacion();
    // Says beside "Grabar" what keeps it disabled.
    void MostrarFaltantes(bool grabar);
    // Shows the unit again after it changed the record.
    void Refrescar();
    std::optional<Currency> PedirImporte(const QString &titulo, Currency inicial);

    // Field checks, run after the focus has moved; a refused field given in volverA takes the
    // focus back.
    void Verificar(std::optional<QString> (TEdicionSocio::*verificacion)(),
                   QLineEdit *volverA = nullptr);
    void VerificarCUIL();
    void DependenciaElegida();
    void Postergar(std::function<void()> verificacion);
    // Runs the checks still waiting (a click on "Grabar" comes before them).
    void EjecutarPendientes();
    // Shows what the unit left to tell (the approved amount lowered).
    void MostrarAviso();
    // True when nothing is unsaved or the user drops it.
    bool DescartarCambios();

    void AgregarDescuento();
    void QuitarDescuento();
    void ModificarDescuento();
    void AgregarFormulario();
    void QuitarFormulario();
    void AyudaDiaCobro();

    CMutual *m_mutual = nullptr;
    bool m_modoConsulta = false;
    TPermisosABMSocios m_permisos;
    std::unique_ptr<TEdicionSocio> m_edicion;
    bool m_mostrando = false; // the widgets are being written from the unit
    bool m_cerrando = false;  // "Salir" has asked already
    QList<std::function<void()>> m_pendientes;
    QList<std::pair<QLineEdit *, QString TCamposSocio::*>> m_textos;
    QList<std::pair<QComboBox *, QString TCamposSocio::*>> m_listas;
    QList<std::pair<QCheckBox *, bool TCamposSocio::*>> m_marcas;
};
