/*
 * Builds a modal box on the stack and runs it with exec, then turns the outcome into an item
 * index. The box holds a prompt label, a list of the items and an Openen/Annuleren button row, all
 * children of the box so they go with it.
 */
#include "vcl/ChooseDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "vcl/QtBridge.h"

int ChooseFromList(const std::string& Caption, const std::string& Prompt,
                   const std::vector<std::string>& Items) {
  QDialog box;
  box.setWindowTitle(ToQString(Caption));
  auto* layout = new QVBoxLayout(&box);  // each widget here is owned by the box
  auto* prompt = new QLabel(ToQString(Prompt), &box);
  prompt->setTextFormat(Qt::PlainText);
  layout->addWidget(prompt);
  auto* list = new QListWidget(&box);
  for (const std::string& item : Items) list->addItem(ToQString(item));
  // The first item starts selected, so pressing Openen at once returns 0.
  list->setCurrentRow(0);
  prompt->setBuddy(list);
  list->setAccessibleName(ToQString(Prompt));
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&box);
  buttons->addButton("Openen", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("Annuleren", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemActivated, &box, &QDialog::accept);
  box.resize(480, 320);
  list->setFocus();
  // Annuleren, closing the box or an empty item list each give -1.
  if (box.exec() != QDialog::Accepted || Items.empty()) return -1;
  return list->currentRow();
}
