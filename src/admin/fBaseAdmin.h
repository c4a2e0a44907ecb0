#pragma once
// What the administration windows share: the service object they work on, Enter on a focused
// button pressing it (their buttons are not default buttons, so that Enter typed in a field
// cannot save by surprise, as in the reference tables' forms), their buttons and lists, and
// the two lists of an assignment drawn from a TDosListas.

#include "core/uMutual.h"
#include "tables/UAsignacionDosListas.h"
#include "ui/UNewForm.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TfrmBaseAdmin : public TNewForm
{
    Q_OBJECT
public:
    TfrmBaseAdmin(const QString &caption, QWidget *padre);
    ~TfrmBaseAdmin() override;
    // The service object used (the run's one when not set).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    // The role of an assignment item's pending state ("IGNOR", "ALTA", "BAJA").
    static constexpr int kRolEstado = Qt::UserRole + 2;

protected:
    CMutual &Mutual() const;
    void keyPressEvent(QKeyEvent *e) override;
    QPushButton *Boton(const QString &texto, const QString &nombre);
    QTreeWidget *Lista(const QString &nombre, const QStringList &columnas,
                       const QList<int> &anchos);
    // The red "Nuevo registro" of mode 1; its room stays when hidden.
    QLabel *EtiquetaNuevo();
    // A list that could not be read is told, and the window goes on.
    TAlFallarCarga AlFallar();
    // The items of one side of an assignment: caption the text, the id as data, the state.
    void LlenarAsignacion(QTreeWidget *lv, const QList<TItemAsignacion> &items,
                          const QString &columnaDatos = QString());
    int Indice(const QTreeWidget *lv) const;

    bool m_llenando = false; // the window fills its controls: their signals are not the user's

private:
    CMutual *m_mutual = nullptr;
};
