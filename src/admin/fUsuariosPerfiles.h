#pragma once
// The profiles of each user: a user chosen in the drop-down, his profiles ticked, and
// "Grabar" giving and taking away profiles as one unit.

#include "admin/UEdicionAdmin.h"
#include "admin/fBaseAdmin.h"

#include <memory>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmUsuariosPerfiles : public TfrmBaseAdmin
{
    Q_OBJECT
public:
    explicit TfrmUsuariosPerfiles(QWidget *padre = nullptr);
    ~TfrmUsuariosPerfiles() override;
    bool Preparar(const QStringList &argumentos) override;
    TEdicionUsuariosPerfiles *Edicion() const { return m_edicion.get(); }

public slots:
    void GrabarClick();
    void CancelarClick();

private:
    void ElegirUsuario(int indice);
    void LlenarPerfiles();
    void PerfilCambiado(QTreeWidgetItem *item);
    void ActualizarAcciones();

    std::unique_ptr<TEdicionUsuariosPerfiles> m_edicion;
    QComboBox *m_usuario = nullptr;
    QTreeWidget *m_usuarios = nullptr; // hidden, in the drop-down's order
    QTreeWidget *m_perfiles = nullptr;
    QPushButton *m_btnGrabar = nullptr;
    QPushButton *m_btnCancelar = nullptr;
};
