<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko_KR">
<context>
    <name>ClipboardActions</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Library files (.ZIL) to open, each in a window of its own.</source>
        <translation>Library files (.ZIL) to open, each in a window of its own.</translation>
    </message>
    <message>
        <source>usage: %1 [options] [LIBRARY...]
see &apos;%1 --help&apos;
</source>
        <translation>usage: %1 [options] [LIBRARY...]
see &apos;%1 --help&apos;
</translation>
    </message>
</context>
<context>
    <name>CoreMessages</name>
    <message>
        <source>%1은 인식할 수 없는 파일 입니다.</source>
        <translation>%1 is not a file that can be recognised.</translation>
    </message>
</context>
<context>
    <name>DocumentCommand</name>
    <message>
        <source>Offsets of image %1</source>
        <translation>Offsets of image %1</translation>
    </message>
    <message>
        <source>1 image</source>
        <translation>1 image</translation>
    </message>
    <message>
        <source>%1 images</source>
        <translation>%1 images</translation>
    </message>
    <message>
        <source>%1 offsets of %2</source>
        <translation>%1 offsets of %2</translation>
    </message>
    <message>
        <source>Load palette</source>
        <translation>Load palette</translation>
    </message>
    <message>
        <source>Trim %1</source>
        <translation>Trim %1</translation>
    </message>
    <message>
        <source>Remap to palette</source>
        <translation>Remap to palette</translation>
    </message>
    <message>
        <source>Replace images</source>
        <translation>Replace images</translation>
    </message>
    <message>
        <source>Move image</source>
        <translation>Move image</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>%1 is the action (Delete, Cut, Paste, Add), %2 the images it acts on (&quot;3 images&quot;).</extracomment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>EditorApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>ExportActions</name>
    <message>
        <source>The library has no images to export.</source>
        <translation>The library has no images to export.</translation>
    </message>
    <message>
        <source>Export sprite sheet</source>
        <translation>Export sprite sheet</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>Columns (0: as near a square as can be):</source>
        <translation>Columns (0: as near a square as can be):</translation>
    </message>
    <message>
        <source>Export GIF</source>
        <translation>Export GIF</translation>
    </message>
    <message>
        <source>GIF</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>Export palette</source>
        <translation>Export palette</translation>
    </message>
    <message>
        <source>JASC palette</source>
        <translation>JASC palette</translation>
    </message>
    <message>
        <source>GIMP palette</source>
        <translation>GIMP palette</translation>
    </message>
    <message>
        <source>Adobe colour table</source>
        <translation>Adobe colour table</translation>
    </message>
    <message>
        <source>Frames in the JSON file:</source>
        <translation>Frames in the JSON file:</translation>
    </message>
    <message>
        <source>A list (JSON array)</source>
        <translation>A list (JSON array)</translation>
    </message>
    <message>
        <source>Keyed by frame name (JSON hash)</source>
        <translation>Keyed by frame name (JSON hash)</translation>
    </message>
</context>
<context>
    <name>FileActions</name>
    <message>
        <source>ZIL(Zorvek Image Library)</source>
        <translation>ZIL(Zorvek Image Library)</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened or last saved.
Do you want to replace it?</source>
        <translation>%1 was changed by another program since it was opened or last saved.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Pictures and sprite sheets</source>
        <translation>Pictures and sprite sheets</translation>
    </message>
    <message>
        <source>The library has no images to export.</source>
        <translation>The library has no images to export.</translation>
    </message>
    <message>
        <source>Palette files</source>
        <translation>Palette files</translation>
    </message>
    <message>
        <source>%1 is the index file of %2.
Do you want to replace it?</source>
        <translation>%1 is the index file of %2.
Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>FlipAction</name>
    <message>
        <source>Flip %1 horizontally</source>
        <translation>Flip %1 horizontally</translation>
    </message>
    <message>
        <source>Flip %1 vertically</source>
        <translation>Flip %1 vertically</translation>
    </message>
</context>
<context>
    <name>LayeredGifExport</name>
    <message>
        <source>현재 열린 창이 없습니다.</source>
        <translation>No window is open.</translation>
    </message>
    <message>
        <source>No window has images in its frame range.</source>
        <translation>No window has images in its frame range.</translation>
    </message>
    <message>
        <source>The frame ranges hold no image with pixels.</source>
        <translation>The frame ranges hold no image with pixels.</translation>
    </message>
    <message>
        <source>The images lie too far apart for one animation (%1 x %2 pixels).</source>
        <translation>The images lie too far apart for one animation (%1 x %2 pixels).</translation>
    </message>
    <message>
        <source>Export animation as GIF</source>
        <translation>Export animation as GIF</translation>
    </message>
    <message>
        <source>GIF</source>
        <translation>GIF</translation>
    </message>
</context>
<context>
    <name>OffsetsTextActions</name>
    <message>
        <source>Offsets text</source>
        <translation>Offsets text</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>Export offsets</source>
        <translation>Export offsets</translation>
    </message>
    <message>
        <source>a new library</source>
        <translation>a new library</translation>
    </message>
    <message>
        <source>Import offsets</source>
        <translation>Import offsets</translation>
    </message>
</context>
<context>
    <name>OutOfMemory</name>
    <message>
        <source>Not enough memory: the action was not completed.</source>
        <translation>Not enough memory: the action was not completed.</translation>
    </message>
</context>
<context>
    <name>PictureLauncher</name>
    <message>
        <source>The desktop has no program that opens %1.</source>
        <translation>The desktop has no program that opens %1.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; could not be started.</source>
        <translation>The program &quot;%1&quot; could not be started.</translation>
    </message>
</context>
<context>
    <name>PixelSurface</name>
    <message>
        <source>Surface cannot be made</source>
        <translation>Surface cannot be made</translation>
    </message>
</context>
<context>
    <name>RangeTools</name>
    <message>
        <source>Shift offsets</source>
        <translation>Shift offsets</translation>
    </message>
    <message>
        <source>dx:</source>
        <translation>dx:</translation>
    </message>
    <message>
        <source>dy:</source>
        <translation>dy:</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Set offsets</source>
        <translation>Set offsets</translation>
    </message>
    <message>
        <source>x:</source>
        <translation>x:</translation>
    </message>
    <message>
        <source>y:</source>
        <translation>y:</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Anchor</source>
        <translation>Anchor</translation>
    </message>
    <message>
        <source>Paste X</source>
        <translation>Paste X</translation>
    </message>
    <message>
        <source>Paste Y</source>
        <translation>Paste Y</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Trimmed %1, %2 bytes saved.</source>
        <translation>Trimmed %1, %2 bytes saved.</translation>
    </message>
</context>
<context>
    <name>RecoveryRestore</name>
    <message>
        <source>... and %1 more</source>
        <translation>... and %1 more</translation>
    </message>
    <message>
        <source>Some unsaved work could not be restored; its files were left as they are:
%1</source>
        <translation>Some unsaved work could not be restored; its files were left as they are:
%1</translation>
    </message>
    <message>
        <source>All eight windows are in use: these libraries were not restored and will be offered again at the next start:
%1</source>
        <translation>All eight windows are in use: these libraries were not restored and will be offered again at the next start:
%1</translation>
    </message>
    <message>
        <source>%1 (changed %2)</source>
        <translation>%1 (changed %2)</translation>
    </message>
    <message>
        <source>The editor ended without saving these libraries:
%1

Restore them? If not, this work is deleted.</source>
        <translation>The editor ended without saving these libraries:
%1

Restore them? If not, this work is deleted.</translation>
    </message>
    <message>
        <source>%1 (damaged, cannot be restored)</source>
        <translation>%1 (damaged, cannot be restored)</translation>
    </message>
</context>
<context>
    <name>RemapAction</name>
    <message>
        <source>Remap to palette</source>
        <translation>Remap to palette</translation>
    </message>
</context>
<context>
    <name>ReplaceAction</name>
    <message>
        <source>Replace images</source>
        <translation>Replace images</translation>
    </message>
    <message>
        <source>Pictures and sprite sheets</source>
        <translation>Pictures and sprite sheets</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
</context>
<context>
    <name>StrToInt</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
</context>
<context>
    <name>UserDialogs</name>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>BMP (8-bit bitmap)</source>
        <translation>BMP (8-bit bitmap)</translation>
    </message>
    <message>
        <source>PNG (indexed colour)</source>
        <translation>PNG (indexed colour)</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Export folder</source>
        <translation>Export folder</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Zorvek Image Library Editor</source>
        <translation>Zorvek Image Library Editor</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>zil::ui::ControlBar</name>
    <message>
        <source>넓이</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>높이</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Stretch Draw</source>
        <translation>Stretch Draw</translation>
    </message>
    <message>
        <source>투명</source>
        <translation>Transparent</translation>
    </message>
</context>
<context>
    <name>zil::ui::ExternalEditAction</name>
    <message>
        <source>Image %1 has no pixels, so it cannot be edited in another program.</source>
        <translation>Image %1 has no pixels, so it cannot be edited in another program.</translation>
    </message>
    <message>
        <source>External editor</source>
        <translation>External editor</translation>
    </message>
    <message>
        <source>Program that edits images (its arguments may follow; the image&apos;s file is added last).
Leave it empty for the desktop&apos;s program for PNG files.</source>
        <translation>Program that edits images (its arguments may follow; the image&apos;s file is added last).
Leave it empty for the desktop&apos;s program for PNG files.</translation>
    </message>
    <message>
        <source>Editing externally: image %1</source>
        <translation>Editing externally: image %1</translation>
    </message>
    <message>
        <source>Editing externally: images %1</source>
        <translation>Editing externally: images %1</translation>
    </message>
</context>
<context>
    <name>zil::ui::ExternalEditSession</name>
    <message>
        <source>Edit image %1 externally</source>
        <translation>Edit image %1 externally</translation>
    </message>
    <message>
        <source>Image %1 was not replaced from the edited file: %2</source>
        <translation>Image %1 was not replaced from the edited file: %2</translation>
    </message>
    <message>
        <source>Image %1 was removed, so it is no longer edited in another program.</source>
        <translation>Image %1 was removed, so it is no longer edited in another program.</translation>
    </message>
</context>
<context>
    <name>zil::ui::FramePanel</name>
    <message>
        <source>Prev(&amp;z)</source>
        <translation>Prev(&amp;z)</translation>
    </message>
    <message>
        <source>Next(&amp;x)</source>
        <translation>Next(&amp;x)</translation>
    </message>
    <message>
        <source>Frame Count</source>
        <translation>Frame Count</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Velocity</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Onion</source>
        <translation>Onion</translation>
    </message>
    <message>
        <source>Show the frames around the edited one</source>
        <translation>Show the frames around the edited one</translation>
    </message>
    <message>
        <source>Frames shown before and after</source>
        <translation>Frames shown before and after</translation>
    </message>
    <message>
        <source>Ping-pong: play forwards, then backwards</source>
        <translation>Ping-pong: play forwards, then backwards</translation>
    </message>
</context>
<context>
    <name>zil::ui::GridMenu</name>
    <message>
        <source>Shift offsets…</source>
        <translation>Shift offsets…</translation>
    </message>
    <message>
        <source>Set offsets…</source>
        <translation>Set offsets…</translation>
    </message>
    <message>
        <source>Anchor: bottom centre</source>
        <translation>Anchor: bottom centre</translation>
    </message>
    <message>
        <source>Anchor: centre</source>
        <translation>Anchor: centre</translation>
    </message>
    <message>
        <source>Copy offsets</source>
        <translation>Copy offsets</translation>
    </message>
    <message>
        <source>Paste offsets</source>
        <translation>Paste offsets</translation>
    </message>
    <message>
        <source>Paste X offsets</source>
        <translation>Paste X offsets</translation>
    </message>
    <message>
        <source>Paste Y offsets</source>
        <translation>Paste Y offsets</translation>
    </message>
    <message>
        <source>Trim transparent borders</source>
        <translation>Trim transparent borders</translation>
    </message>
    <message>
        <source>Export sprite sheet…</source>
        <translation>Export sprite sheet…</translation>
    </message>
    <message>
        <source>Export GIF…</source>
        <translation>Export GIF…</translation>
    </message>
    <message>
        <source>Export palette…</source>
        <translation>Export palette…</translation>
    </message>
    <message>
        <source>Remap to palette…</source>
        <translation>Remap to palette…</translation>
    </message>
    <message>
        <source>Export offsets…</source>
        <translation>Export offsets…</translation>
    </message>
    <message>
        <source>Import offsets…</source>
        <translation>Import offsets…</translation>
    </message>
    <message>
        <source>Flip horizontally</source>
        <translation>Flip horizontally</translation>
    </message>
    <message>
        <source>Flip vertically</source>
        <translation>Flip vertically</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Replace…</translation>
    </message>
    <message>
        <source>Edit externally</source>
        <translation>Edit externally</translation>
    </message>
    <message>
        <source>Stop editing externally</source>
        <translation>Stop editing externally</translation>
    </message>
    <message>
        <source>External editor…</source>
        <translation>External editor…</translation>
    </message>
</context>
<context>
    <name>zil::ui::LibraryFileJobs</name>
    <message>
        <source>unknown error</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Import sprite sheet</source>
        <translation>Import sprite sheet</translation>
    </message>
</context>
<context>
    <name>zil::ui::LibraryOpener</name>
    <message>
        <source>All eight windows are in use: %1 was not opened</source>
        <translation>All eight windows are in use: %1 was not opened</translation>
    </message>
    <message>
        <source>All eight windows are in use: %1 were not opened</source>
        <translation>All eight windows are in use: %1 were not opened</translation>
    </message>
    <message>
        <source>ZIL (Zorvek Image Library)</source>
        <translation>ZIL (Zorvek Image Library)</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
</context>
<context>
    <name>zil::ui::LibraryWindow</name>
    <message>
        <source>Bitmap File을 부르기</source>
        <translation>Load bitmap files</translation>
    </message>
    <message>
        <source>Zorvek Image Library File로 저장하기</source>
        <translation>Save as a Zorvek Image Library file</translation>
    </message>
    <message>
        <source>Palette를 불러오기</source>
        <translation>Load palette</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>변경된 내용을 저장하시겠습니까?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
</context>
<context>
    <name>zil::ui::MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Hide Grid</source>
        <translation>&amp;Hide Grid</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>저장하지 않은 Image Library가 있습니다.닫으시겠습니까?
<byte value="xd"/>(닫으실 경우 저장되지 않습니다.)</source>
        <translation>There are unsaved image libraries. Do you want to close?
<byte value="xd"/>(If you close, they will not be saved.)</translation>
    </message>
    <message>
        <source>현재 열린 창이 없습니다.</source>
        <translation>No window is open.</translation>
    </message>
    <message>
        <source>Frame Count를 입력하시요</source>
        <translation>Enter a frame count</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Export animation as GIF…</source>
        <translation>Export animation as GIF…</translation>
    </message>
    <message>
        <source>Stage</source>
        <translation>Stage</translation>
    </message>
</context>
<context>
    <name>zil::ui::OffsetPanel</name>
    <message>
        <source>PX</source>
        <translation>PX</translation>
    </message>
    <message>
        <source>PY</source>
        <translation>PY</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
</context>
<context>
    <name>zil::ui::PreviewDriver</name>
    <message>
        <source>DirectDrawSurface 생성에 실패했습니다.</source>
        <translation>The drawing surface could not be created.</translation>
    </message>
    <message>
        <source>Not enough memory to show image %1</source>
        <translation>Not enough memory to show image %1</translation>
    </message>
</context>
<context>
    <name>zil::ui::RecoveryManager</name>
    <message>
        <source>unknown error</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>Unsaved work cannot be kept for recovery after a crash: %1</source>
        <translation>Unsaved work cannot be kept for recovery after a crash: %1</translation>
    </message>
</context>
<context>
    <name>zil::ui::StageStatusLine</name>
    <message>
        <source>커서 %1, %2</source>
        <translation>Cursor %1, %2</translation>
    </message>
    <message>
        <source>%1배</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>편집할 Image가 없습니다</source>
        <translation>No image to edit</translation>
    </message>
    <message>
        <source>Edit %1: %2번 Image, %3 × %4, PX %5, PY %6</source>
        <translation>Edit %1: image %2, %3 × %4, PX %5, PY %6</translation>
    </message>
</context>
<context>
    <name>zil::ui::StageWindow</name>
    <message>
        <source>Stage</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>끌기: 편집 중인 Image 이동 (Shift: 한 방향으로만, Esc: 취소)
Alt+클릭: 그 Layer를 편집
Wheel, +, -: 확대와 축소
가운데 단추나 Space+끌기: 화면 이동
화살표: PX, PY를 1씩 (Ctrl: 15씩)</source>
        <translation>Drag: move the edited image (Shift: along one axis, Esc: cancel)
Alt+click: edit that layer
Wheel, +, -: zoom in and out
Middle button or Space+drag: pan
Arrows: PX, PY by 1 (Ctrl: by 15)</translation>
    </message>
    <message>
        <source>모든 Layer의 테두리</source>
        <translation>Every layer&apos;s box</translation>
    </message>
    <message>
        <source>Preview Grid</source>
        <translation>Preview grid</translation>
    </message>
    <message>
        <source>Preview가 보여 주는 곳과 그 Grid</source>
        <translation>The part the preview shows, with its grid</translation>
    </message>
    <message>
        <source>축소 (-)</source>
        <translation>Zoom out (-)</translation>
    </message>
    <message>
        <source>확대 (+)</source>
        <translation>Zoom in (+)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>모든 Image가 다 보이는 가장 큰 배율 (Ctrl+0)</source>
        <translation>The largest zoom that shows every image whole (Ctrl+0)</translation>
    </message>
</context>
<context>
    <name>zil::ui::StatusPanel</name>
    <message>
        <source>FirstIndex :</source>
        <translation>FirstIndex :</translation>
    </message>
    <message>
        <source>LastIndex :</source>
        <translation>LastIndex :</translation>
    </message>
</context>
</TS>
