#pragma once

// Answers the modal message boxes that the code under test opens, and records them.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

class ModalBoxAnswerer : public QObject {
public:
    struct Box {
        QString text;
        QMessageBox::Icon icon;
    };

    // Polls for a modal message box while this object lives and presses its OK button.
    ModalBoxAnswerer() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, &ModalBoxAnswerer::answer);
        m_timer.start();
    }

    const QList<Box>& boxes() const { return m_boxes; }
    QStringList texts() const {
        QStringList out;
        for (const Box& b : m_boxes) {
            out << b.text;
        }
        return out;
    }

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        m_boxes.append({box->text(), box->icon()});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
    }

    QTimer m_timer;
    QList<Box> m_boxes;
};
