#pragma once
// The main window: a launcher with the category buttons on the left and, on the right, the
// options of the chosen category that the user's profiles enable.

#include "data/InterfazBD.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMainWindow>
#include <memory>

class TSession;
class TControladorMain;
class TNucleo;

class QTreeWidget;
namespace Ui {
class TfrmMain;
}

class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    enum { CantidadPaneles = 6 };
    explicit TfrmMain(QWidget *padre = nullptr);
    ~TfrmMain() override;

    // Hands the connection to the service object (and to the common search dialogs).
    void AsignarBD(PIBD bd);
    // Hands the session to the service object and the controller; the user's short name goes
    // to status panel 0.
    void AsignarSesion(TSession *sesion);
    TSession *Sesion() const { return m_sesion; }
    TNucleo *Nucleo() const { return m_nucleo; }
    TControladorMain *Controlador() const { return m_controlador.get(); }
    QTreeWidget *Lista() const;
    QLabel *PanelEstado(int panel) const { return m_paneles[panel]; }
    void EscribirEstado(int panel, const QString &texto) { m_paneles[panel]->setText(texto); }

public slots:
    void btnSociosClick();
    void btnCierreClick();
    void btnCobranzasClick();
    void btnTesoreriaClick();
    void btnContabilidadClick();
    void btnProveedoresClick();
    void btnTablasClick();
    void btnSistemaClick();
    void lvDblClick();
    void Salir1Click();
    void Acercade1Click();
    // Status panels 1-5 and the options follow the active member.
    void SocioActivoCambiado();

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    std::unique_ptr<Ui::TfrmMain> ui;
    void FormCreate();
    void MostrarCategoria(const QString &nombre);

    std::unique_ptr<TControladorMain> m_controlador;
    TSession *m_sesion = nullptr;
    TNucleo *m_nucleo = nullptr; // owned by its factory
    QButtonGroup m_grupo;
    QLabel *m_paneles[CantidadPaneles];
};
