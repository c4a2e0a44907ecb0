/*
 * Implements the dialog interface with Qt's standard dialogs, each parented to the active window.
 * Mensaje builds a QMessageBox with Spanish button captions and maps the button pressed back to a
 * Respuesta. The file dialogs accept Windows-style filters and turn them into Qt filters through
 * Filtro.
 */
#include "ui/UDialogosQt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace Dialogos;

namespace {

QWidget *Padre()
{
    // Null when no window of the application is active; the dialog is then shown without a parent.
    return QApplication::activeWindow();
}

// Texts written for Windows boxes separate lines with a lone carriage return.
QString ParaMostrar(QString texto)
{
    // "\r\n" is replaced first so that it becomes one newline, not two.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

// Qt file filters: "*.xlsx" or "Excel (*.xlsx)"; Windows-style "Excel|*.xlsx" pairs too.
QString Filtro(const QString &filtro)
{
    // Without a bar the text is taken as a Qt filter and passed through unchanged.
    if (!filtro.contains(QLatin1Char('|')))
        return filtro;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList salida;
    for (int i = 0; i + 1 < partes.size(); i += 2)
        salida << QStringLiteral("%1 (%2)").arg(partes[i],
                                                QString(partes[i + 1]).replace(';', ' '));
    return salida.join(QStringLiteral(";;"));
}

} // namespace

Respuesta TDialogosQt::Mensaje(const QString &texto, const QString &titulo, Icono icono,
                               Botones botones)
{
    QMessageBox caja(Padre());
    caja.setWindowTitle(titulo);
    caja.setText(ParaMostrar(texto));
    switch (icono) {
    case Icono::Ninguno:
        caja.setIcon(QMessageBox::NoIcon);
        break;
    case Icono::Informacion:
        caja.setIcon(QMessageBox::Information);
        break;
    case Icono::Advertencia:
        caja.setIcon(QMessageBox::Warning);
        break;
    case Icono::Error:
        caja.setIcon(QMessageBox::Critical);
        break;
    case Icono::Pregunta:
        caja.setIcon(QMessageBox::Question);
        break;
    }
    // Buttons not added stay null. The pulsado checks below test pulsado for null first, so a null
    // pulsado never matches one of them.
    QAbstractButton *ok = nullptr, *si = nullptr, *no = nullptr;
    switch (botones) {
    case Botones::Ok:
        ok = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        break;
    case Botones::OkCancelar:
        ok = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        break;
    case Botones::SiNo:
        si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        no = caja.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        break;
    case Botones::SiNoCancelar:
        si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        no = caja.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        caja.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        break;
    }
    // Enter answers a question with "No": the safe answer, which discards and deletes nothing.
    if (auto *boton = qobject_cast<QPushButton *>(no))
        caja.setDefaultButton(boton);
    // A short text must not cut the window's title: a spacer across the box's grid holds the
    // box at least as wide as the title, and leaves the text its own width.
    // Window managers draw titles in bold beside an icon and three buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(caja.layout())) {
        QFont negrita = caja.font();
        negrita.setBold(true);
        // For a title 200 pixels wide in bold, the spacer is 360 pixels.
        const int ancho = QFontMetrics(negrita).horizontalAdvance(titulo) + 160;
        // The spacer goes in a new last row spanning every column, with height 0, so it widens the
        // grid without adding visible height.
        grid->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    caja.exec();
    // Closing the box without a button gives no pulsado, and the fallbacks below apply: Ok for an
    // Ok box, No for a yes/no box, Cancelar otherwise. A Cancelar button matches none of ok, si
    // and no, so it also ends in Cancelar.
    QAbstractButton *pulsado = caja.clickedButton();
    if (pulsado && pulsado == si)
        return Respuesta::Si;
    if (pulsado && pulsado == no)
        return Respuesta::No;
    if (pulsado && pulsado == ok)
        return Respuesta::Ok;
    if (botones == Botones::Ok)
        return Respuesta::Ok;
    if (botones == Botones::SiNo)
        return Respuesta::No;
    return Respuesta::Cancelar;
}

QString TDialogosQt::AbrirArchivo(const QString &titulo, const QString &carpeta,
                                  const QString &filtro)
{
    return QFileDialog::getOpenFileName(Padre(), titulo, carpeta, Filtro(filtro));
}

QStringList TDialogosQt::AbrirArchivos(const QString &titulo, const QString &carpeta,
                                       const QString &filtro)
{
    return QFileDialog::getOpenFileNames(Padre(), titulo, carpeta, Filtro(filtro));
}

QString TDialogosQt::GuardarArchivo(const QString &titulo, const QString &carpeta,
                                    const QString &filtro, const QString &nombre)
{
    // The initial path is the folder alone, or the suggested name inside the folder when both are
    // given.
    QString inicial = carpeta;
    if (!nombre.isEmpty())
        inicial = carpeta.isEmpty() ? nombre : QDir(carpeta).filePath(nombre);
    return QFileDialog::getSaveFileName(Padre(), titulo, inicial, Filtro(filtro));
}

QString TDialogosQt::ElegirCarpeta(const QString &titulo, const QString &carpeta)
{
    return QFileDialog::getExistingDirectory(Padre(), titulo, carpeta);
}

std::optional<QString> TDialogosQt::PedirTexto(const QString &titulo, const QString &etiqueta,
                                               const QString &inicial)
{
    bool ok = false;
    // ok is false when the user cancels; std::nullopt tells that apart from an accepted empty
    // text.
    QString texto =
        QInputDialog::getText(Padre(), titulo, etiqueta, QLineEdit::Normal, inicial, &ok);
    if (!ok)
        return std::nullopt;
    return texto;
}
