#pragma once
// "Reglas de Cobranza": every rule set of the collection interpreter as a tree (sets, their
// rules, each rule's conditions and assignments), a panel per kind of node, and the changes kept
// until "Grabar" writes them in one unit. The rules of the screen are its logic unit's
// (TEdicionReglas); the form copies the panel into the unit when a node is left.

#include "core/uMutual.h"
#include "rules/UEdicionReglas.h"
#include "ui/UNewForm.h"

#include <memory>
#include <optional>

class QLineEdit;
class QTreeWidgetItem;
namespace Ui {
class TfrmReglasCobranza;
}

class TfrmReglasCobranza : public TNewForm
{
    Q_OBJECT
public:
    // The kinds of tree node.
    enum TNodo { nRaiz, nJuego, nRegla, nCondiciones, nAsignaciones, nCondicion, nAsignacion };

    explicit TfrmReglasCobranza(QWidget *padre = nullptr);
    ~TfrmReglasCobranza() override;

    // Reads every rule set again, discarding what was not saved.
    bool Preparar(const QStringList &argumentos) override;
    // The service object used (the run's one when not set).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    EdicionReglas::TEdicionReglas &Edicion() const { return *m_edicion; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    CMutual &Mutual() const;
    void Recargar();
    void ConstruirArbol();
    QTreeWidgetItem *AgregarJuego(EdicionReglas::TJuegoReglas &j);
    QTreeWidgetItem *AgregarRegla(QTreeWidgetItem *nodoJuego, EdicionReglas::TRegla &r);
    QTreeWidgetItem *AgregarCondicion(QTreeWidgetItem *nodoRegla, EdicionReglas::TCondicion &c);
    QTreeWidgetItem *AgregarAsignacion(QTreeWidgetItem *nodoRegla, EdicionReglas::TAsignacion &a);

    static TNodo Tipo(const QTreeWidgetItem *nodo);
    // The node of the record whose panel the node shows (a rule's folders show the rule).
    static QTreeWidgetItem *NodoRegistro(QTreeWidgetItem *nodo);
    template <class T> static T *Registro(const QTreeWidgetItem *nodo);

    void CambioNodo(QTreeWidgetItem *actual);
    // Stores the panel of the node shown; the message to show when it cannot be left.
    std::optional<QString> DejarNodo();
    // Stores the panel, showing why not when it cannot be stored.
    bool PanelGuardado();
    void MostrarNodo(QTreeWidgetItem *nodo);
    void Seleccionar(QTreeWidgetItem *nodo);
    void QuitarNodo(QTreeWidgetItem *nodo);
    EdicionReglas::TCamposAsignacion CamposAsignacion() const;
    void MostrarCamposAsignacion(const EdicionReglas::TCamposAsignacion &c);
    void VerificarEntero(QLineEdit *campo);
    bool Confirmar(const QString &texto);

    void CrearJuego();
    void CrearRegla();
    void CrearCondicion();
    void CrearAsignacion();
    void CopiarJuego();
    void Eliminar();
    void EditarLado(EdicionReglas::TLado lado);
    void EditarFormula();
    void BuscarAnalitica();
    void Grabar();

    std::unique_ptr<Ui::TfrmReglasCobranza> ui;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<EdicionReglas::TEdicionReglas> m_edicion;
    QTreeWidgetItem *m_nodo = nullptr; // whose panel is shown
    bool m_cambiando = false;          // the tree is being changed by the form itself
    bool m_verificando = false;
};
