/*
 * A dialog that wraps a TEditorExpresiones. Each click or chosen item is forwarded to the editor,
 * and then the component list and the expression text are redrawn from it. Preparar must run
 * before exec, because it replaces the empty editor built here with one that holds the offered
 * types, the components and the initial text. Expresion and Tipo then read the accepted result
 * from that editor.
 */
#include "rules/fEditorExpresiones.h"

#include "ui_fEditorExpresiones.h"

#include "ui/UNewForm.h"

TfrmEditorExpresiones::TfrmEditorExpresiones(QWidget *padre) : QDialog(padre)
{
    ui = std::make_unique<Ui::TfrmEditorExpresiones>();
    ui->setupUi(this);
    // An empty editor exists from the start, so every connected slot has one to reach even before
    // Preparar runs.
    m_editor = std::make_unique<TEditorExpresiones>(QStringList(), QList<EdicionReglas::TToken>(),
                                                    QString());
    // Choosing a type hands its code to the editor and rebuilds the component list for that type.
    connect(ui->cbTipoExpresion, &QComboBox::currentIndexChanged, this, [this] {
        m_editor->ElegirTipo(ui->cbTipoExpresion->currentData().toString());
        MostrarComponentes();
    });
    // The button and a double click share this. When no item is current, nothing is added.
    const auto agregarComponente = [this] {
        if (QListWidgetItem *item = ui->lvComponentes->currentItem()) {
            m_editor->Agregar(item->text());
            MostrarExpresion();
        }
    };
    connect(ui->btnAgregar, &QPushButton::clicked, this, agregarComponente);
    connect(ui->lvComponentes, &QListWidget::itemDoubleClicked, this, agregarComponente);
    connect(ui->btnAgregarLiteral, &QPushButton::clicked, this, [this] {
        m_editor->Agregar(ui->txtLiteral->text());
        ui->txtLiteral->clear();
        MostrarExpresion();
    });
    // Enter in the literal field clicks the add-literal button, so the literal is added and the
    // field is cleared.
    connect(ui->txtLiteral, &QLineEdit::returnPressed, ui->btnAgregarLiteral, &QPushButton::click);
    connect(ui->btnBorrar, &QPushButton::clicked, this, [this] {
        m_editor->Borrar();
        MostrarExpresion();
    });
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmEditorExpresiones::~TfrmEditorExpresiones()
{
    // The children go down after this: none of them may reach the editor any more.
    DesconectarDeHijos(this);
}

void TfrmEditorExpresiones::Preparar(const QStringList &tipos,
                                     const QList<EdicionReglas::TToken> &tokens,
                                     const QString &inicial)
{
    // Replacing the editor drops whatever was built before, so a second Preparar starts over from
    // inicial.
    m_editor = std::make_unique<TEditorExpresiones>(tipos, tokens, inicial);
    {
        // Signals are blocked so that clearing and refilling the combo does not send intermediate
        // types to ElegirTipo. The list is then built once below, for the editor's own type.
        const QSignalBlocker bloqueo(ui->cbTipoExpresion);
        ui->cbTipoExpresion->clear();
        for (const QString &t : m_editor->Tipos())
            ui->cbTipoExpresion->addItem(TEditorExpresiones::NombreTipo(t), t);
        ui->cbTipoExpresion->setCurrentIndex(ui->cbTipoExpresion->findData(m_editor->Tipo()));
    }
    ui->txtLiteral->clear();
    MostrarComponentes();
    MostrarExpresion();
}

QString TfrmEditorExpresiones::Expresion() const
{
    return m_editor->Expresion();
}

QString TfrmEditorExpresiones::Tipo() const
{
    return m_editor->Tipo();
}

void TfrmEditorExpresiones::MostrarComponentes()
{
    ui->lvComponentes->clear();
    ui->lvComponentes->addItems(m_editor->Componentes());
}

void TfrmEditorExpresiones::MostrarExpresion()
{
    ui->txtExpresion->setText(m_editor->Expresion());
}
