#pragma once
// One whole stage frame: the layers' pixels (stage_frame.h), then what an artist aligns
// by, over them: the cross through the offsets' origin, optionally the preview's own
// guide lines where the preview shows them, and the images' boxes.
class QImage;

namespace zil::ui {

class StageViewport;
struct StageScene;

struct StageMarks {
  bool everyBox = false;       // every window layer's box, not only the edited image's
  bool previewGuides = false;  // the preview's lattice over the part of the plane it shows
};

void PaintStage(QImage& frame, const StageViewport& view, const StageScene& scene, const StageMarks& marks);

}  // namespace zil::ui
