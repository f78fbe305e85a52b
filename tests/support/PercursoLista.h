#pragma once
// Runs a key sequence on a lookup's list as the user types it and records what each
// key left: the current line, its text and the hand-back. A lookup that fills in
// batches must leave the same record as one whose lines are all in.
#include "ui/patterns/LookupDialog.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <functional>

namespace kelmo::test {

// Keys: "Down", "Up", "PageDown", "PageUp", "Home", "End", "Ctrl+Home", "Ctrl+End",
// "Return", or "seek:TEXT" (the text typed into the list). They go where the user
// types: the edit line of an edit-line lookup, the list of a plain one. Each step is
// written "line|text|hand-back".
inline QStringList percorre(LookupDialog &d, const QStringList &teclas, const std::function<QString()> &devolvido)
{
    QWidget *alvo = d.lista() ? static_cast<QWidget *>(d.lista()->edicao()) : d.listaLinhas();
    ListaLinhas *l = d.listaLinhas();
    QStringList passos;
    for (const QString &t : teclas) {
        if (t.startsWith(QLatin1String("seek:"))) {
            QTest::keyClicks(alvo, t.mid(5));
        } else {
            static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> nomes = {
                {"Down", {Qt::Key_Down, Qt::NoModifier}},       {"Up", {Qt::Key_Up, Qt::NoModifier}},
                {"PageDown", {Qt::Key_PageDown, Qt::NoModifier}}, {"PageUp", {Qt::Key_PageUp, Qt::NoModifier}},
                {"Home", {Qt::Key_Home, Qt::NoModifier}},       {"End", {Qt::Key_End, Qt::NoModifier}},
                {"Ctrl+Home", {Qt::Key_Home, Qt::ControlModifier}},
                {"Ctrl+End", {Qt::Key_End, Qt::ControlModifier}}, {"Return", {Qt::Key_Return, Qt::NoModifier}}};
            const auto k = nomes.value(t, {Qt::Key_unknown, Qt::NoModifier});
            if (k.first == Qt::Key_unknown)
                qFatal("unknown key %s", qPrintable(t));
            QTest::keyClick(alvo, k.first, k.second);
        }
        const int i = l->currentRow();
        passos << QStringLiteral("%1|%2|%3").arg(i).arg(l->linha(i), devolvido());
    }
    return passos;
}

// Runs the event loop until the list has every line in (bounded, no clock).
[[nodiscard]] inline bool todasAsLinhasLidas(ListaLinhas *l)
{
    for (int i = 0; i < 100000 && !l->completo(); ++i)
        QCoreApplication::processEvents();
    return l->completo();
}

} // namespace kelmo::test
