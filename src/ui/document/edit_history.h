#pragma once
// EditHistory: a document's steps to undo and redo, one per user action, on a
// QUndoStack. Its clean state is the state last saved. It knows its steps only as
// HistoryStep, never the edits they make.
//
// The pixels only the history still holds (images no longer in the document) are
// bounded: when the steps hold more than the limit, the oldest are dropped. The history
// keeps a running total of those bytes, counting again only the steps an operation
// touches. A QUndoStack drops only by count, so the history is rebuilt without them:
// each kept step hands its state to a fresh one, and the clean state moves with them.
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstddef>
#include <memory>

namespace zil::ui {

class HistoryStep;

class EditHistory : public QObject {
  Q_OBJECT

 public:
  static constexpr std::size_t kDefaultPixelByteLimit = std::size_t{512} << 20;

  explicit EditHistory(QObject* parent = nullptr);
  ~EditHistory() override;

  // Applies the step (unless it was marked as applied already) and records it.
  void push(std::unique_ptr<HistoryStep> step);
  void undo();
  void redo();
  // Forgets every step; the state now is the clean one.
  void clear();

  bool canUndo() const { return stack_.canUndo(); }
  bool canRedo() const { return stack_.canRedo(); }
  QString undoText() const { return stack_.undoText(); }
  QString redoText() const { return stack_.redoText(); }
  int count() const { return stack_.count(); }
  int index() const { return stack_.index(); }
  bool isClean() const { return stack_.isClean(); }
  void setClean() { stack_.setClean(); }

  std::size_t pixelByteLimit() const { return limit_; }
  void setPixelByteLimit(std::size_t bytes);
  // Pixel bytes the steps hold that are not in the document.
  std::size_t heldPixelBytes() const { return held_; }

 signals:
  // What can be undone or redone, or the clean state, changed.
  void changed();

 private:
  class Recount;

  HistoryStep* stepAt(int index) const;
  std::size_t bytesHeldBy(int first, int end) const;
  void enforceLimit();
  void dropOldest(int count);
  void announce();

  QUndoStack stack_;
  std::size_t limit_ = kDefaultPixelByteLimit;
  std::size_t held_ = 0;  // the sum of heldPixelBytes() over the steps on the stack
  bool rebuilding_ = false;
};

}  // namespace zil::ui
