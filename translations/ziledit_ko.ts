<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="ko_KR">
<context>
    <name>ClipboardActions</name>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Library files (.ZIL) to open, each in a window of its own.</source>
        <translation>열 Library File(.ZIL). 파일마다 창이 하나씩 열립니다.</translation>
    </message>
    <message>
        <source>usage: %1 [options] [LIBRARY...]
see &apos;%1 --help&apos;
</source>
        <translation>사용법: %1 [options] [LIBRARY...]
&apos;%1 --help&apos;를 보십시오
</translation>
    </message>
</context>
<context>
    <name>CoreMessages</name>
    <message>
        <source>%1은 인식할 수 없는 파일 입니다.</source>
        <translation>%1은 인식할 수 없는 파일 입니다.</translation>
    </message>
</context>
<context>
    <name>DocumentCommand</name>
    <message>
        <source>Move image</source>
        <translation>Move image</translation>
    </message>
    <message>
        <source>Offsets of image %1</source>
        <translation>%1번 Image의 Offset</translation>
    </message>
    <message>
        <source>1 image</source>
        <translation>Image 1개</translation>
    </message>
    <message>
        <source>%1 images</source>
        <translation>Image %1개</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>%1 is the action (Delete, Cut, Paste, Add), %2 the images it acts on (&quot;3 images&quot;).</extracomment>
        <translation>%2 %1</translation>
    </message>
    <message>
        <source>Trim %1</source>
        <translation>%1의 가장자리 잘라내기</translation>
    </message>
    <message>
        <source>Remap to palette</source>
        <translation>Palette에 색 맞추기</translation>
    </message>
    <message>
        <source>Replace images</source>
        <translation>Image 바꾸기</translation>
    </message>
    <message>
        <source>%1 offsets of %2</source>
        <translation>%2의 Offset %1</translation>
    </message>
    <message>
        <source>Load palette</source>
        <translation>Palette 불러오기</translation>
    </message>
</context>
<context>
    <name>EditorApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>알 수 없는 오류</translation>
    </message>
</context>
<context>
    <name>ExportActions</name>
    <message>
        <source>The library has no images to export.</source>
        <translation>Library에 내보낼 Image가 없습니다.</translation>
    </message>
    <message>
        <source>Export sprite sheet</source>
        <translation>Sprite Sheet 내보내기</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>Columns (0: as near a square as can be):</source>
        <translation>열 수 (0: 정사각형에 가장 가깝게):</translation>
    </message>
    <message>
        <source>Frames in the JSON file:</source>
        <translation>JSON 파일의 Frame 형식:</translation>
    </message>
    <message>
        <source>A list (JSON array)</source>
        <translation>목록 (JSON array)</translation>
    </message>
    <message>
        <source>Keyed by frame name (JSON hash)</source>
        <translation>Frame 이름별 (JSON hash)</translation>
    </message>
    <message>
        <source>Export GIF</source>
        <translation>GIF 내보내기</translation>
    </message>
    <message>
        <source>GIF</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>Export palette</source>
        <translation>Palette 내보내기</translation>
    </message>
    <message>
        <source>JASC palette</source>
        <translation>JASC Palette</translation>
    </message>
    <message>
        <source>GIMP palette</source>
        <translation>GIMP Palette</translation>
    </message>
    <message>
        <source>Adobe colour table</source>
        <translation>Adobe 색상표</translation>
    </message>
</context>
<context>
    <name>FileActions</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>%1 is the index file of %2.
Do you want to replace it?</source>
        <translation>%1 파일은 %2의 Index 파일입니다.
덮어쓰시겠습니까?</translation>
    </message>
    <message>
        <source>ZIL(Zorvek Image Library)</source>
        <translation>ZIL(Zorvek Image Library)</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened or last saved.
Do you want to replace it?</source>
        <translation>%1 파일은 열거나 마지막으로 저장한 뒤에 다른 프로그램이 바꾸었습니다.
덮어쓰시겠습니까?</translation>
    </message>
    <message>
        <source>Pictures and sprite sheets</source>
        <translation>그림과 Sprite Sheet</translation>
    </message>
    <message>
        <source>The library has no images to export.</source>
        <translation>Library에 내보낼 Image가 없습니다.</translation>
    </message>
    <message>
        <source>Palette files</source>
        <translation>Palette File</translation>
    </message>
</context>
<context>
    <name>FlipAction</name>
    <message>
        <source>Flip %1 horizontally</source>
        <translation>%1 좌우 뒤집기</translation>
    </message>
    <message>
        <source>Flip %1 vertically</source>
        <translation>%1 상하 뒤집기</translation>
    </message>
</context>
<context>
    <name>LayeredGifExport</name>
    <message>
        <source>현재 열린 창이 없습니다.</source>
        <translation>현재 열린 창이 없습니다.</translation>
    </message>
    <message>
        <source>No window has images in its frame range.</source>
        <translation>Frame 범위에 Image가 있는 창이 없습니다.</translation>
    </message>
    <message>
        <source>The frame ranges hold no image with pixels.</source>
        <translation>Frame 범위에 Pixel이 있는 Image가 없습니다.</translation>
    </message>
    <message>
        <source>The images lie too far apart for one animation (%1 x %2 pixels).</source>
        <translation>Image들이 너무 멀리 떨어져 있어 한 Animation에 담을 수 없습니다 (%1 x %2 Pixel).</translation>
    </message>
    <message>
        <source>Export animation as GIF</source>
        <translation>Animation을 GIF로 내보내기</translation>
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
        <translation>Offset 텍스트</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>Export offsets</source>
        <translation>Offset 내보내기</translation>
    </message>
    <message>
        <source>a new library</source>
        <translation>새 Library</translation>
    </message>
    <message>
        <source>Import offsets</source>
        <translation>Offset 가져오기</translation>
    </message>
</context>
<context>
    <name>OutOfMemory</name>
    <message>
        <source>Not enough memory: the action was not completed.</source>
        <translation>메모리가 모자라 작업을 마치지 못했습니다.</translation>
    </message>
</context>
<context>
    <name>PictureLauncher</name>
    <message>
        <source>The desktop has no program that opens %1.</source>
        <translation>데스크톱에 %1 파일을 여는 프로그램이 없습니다.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; could not be started.</source>
        <translation>&quot;%1&quot; 프로그램을 시작할 수 없습니다.</translation>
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
        <translation>Offset 옮기기</translation>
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
        <translation>옮기기</translation>
    </message>
    <message>
        <source>Set offsets</source>
        <translation>Offset 지정</translation>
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
        <translation>지정</translation>
    </message>
    <message>
        <source>Anchor</source>
        <translation>기준점 맞춤</translation>
    </message>
    <message>
        <source>Paste X</source>
        <translation>X 붙여넣기</translation>
    </message>
    <message>
        <source>Paste Y</source>
        <translation>Y 붙여넣기</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>Trimmed %1, %2 bytes saved.</source>
        <translation>%1의 가장자리를 잘라 %2 Byte를 줄였습니다.</translation>
    </message>
</context>
<context>
    <name>RecoveryRestore</name>
    <message>
        <source>... and %1 more</source>
        <translation>... 외 %1개</translation>
    </message>
    <message>
        <source>Some unsaved work could not be restored; its files were left as they are:
%1</source>
        <translation>저장하지 않은 작업 중 일부를 복원하지 못했습니다. 그 파일들은 그대로 두었습니다:
%1</translation>
    </message>
    <message>
        <source>All eight windows are in use: these libraries were not restored and will be offered again at the next start:
%1</source>
        <translation>창 여덟 개가 모두 쓰이고 있어 다음 Library를 복원하지 못했습니다. 다음에 시작할 때 다시 묻습니다:
%1</translation>
    </message>
    <message>
        <source>%1 (changed %2)</source>
        <translation>%1 (%2에 변경)</translation>
    </message>
    <message>
        <source>%1 (damaged, cannot be restored)</source>
        <translation>%1 (손상되어 복원할 수 없음)</translation>
    </message>
    <message>
        <source>The editor ended without saving these libraries:
%1

Restore them? If not, this work is deleted.</source>
        <translation>편집기가 다음 Library를 저장하지 않고 끝났습니다:
%1

복원하시겠습니까? 복원하지 않으면 이 작업은 삭제됩니다.</translation>
    </message>
</context>
<context>
    <name>RemapAction</name>
    <message>
        <source>Remap to palette</source>
        <translation>Palette에 색 맞추기</translation>
    </message>
</context>
<context>
    <name>ReplaceAction</name>
    <message>
        <source>Replace images</source>
        <translation>Image 바꾸기</translation>
    </message>
    <message>
        <source>Pictures and sprite sheets</source>
        <translation>그림과 Sprite Sheet</translation>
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
        <translation>내보내기</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>찾아보기...</translation>
    </message>
    <message>
        <source>BMP (8-bit bitmap)</source>
        <translation>BMP (8-bit Bitmap)</translation>
    </message>
    <message>
        <source>PNG (indexed colour)</source>
        <translation>PNG (인덱스 색상)</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>폴더</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>형식</translation>
    </message>
    <message>
        <source>Export folder</source>
        <translation>내보낼 폴더</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>복원(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>삭제(&amp;D)</translation>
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
        <translation>%1 파일이 이미 있습니다.
덮어쓰시겠습니까?</translation>
    </message>
</context>
<context>
    <name>zil::ui::ControlBar</name>
    <message>
        <source>투명</source>
        <translation>투명</translation>
    </message>
    <message>
        <source>넓이</source>
        <translation>넓이</translation>
    </message>
    <message>
        <source>높이</source>
        <translation>높이</translation>
    </message>
    <message>
        <source>Stretch Draw</source>
        <translation>Stretch Draw</translation>
    </message>
</context>
<context>
    <name>zil::ui::ExternalEditAction</name>
    <message>
        <source>Image %1 has no pixels, so it cannot be edited in another program.</source>
        <translation>%1번 Image는 Pixel이 없어 다른 프로그램에서 편집할 수 없습니다.</translation>
    </message>
    <message>
        <source>External editor</source>
        <translation>외부 편집기</translation>
    </message>
    <message>
        <source>Program that edits images (its arguments may follow; the image&apos;s file is added last).
Leave it empty for the desktop&apos;s program for PNG files.</source>
        <translation>Image를 편집할 프로그램 (뒤에 인자를 붙일 수 있고, Image 파일은 맨 끝에 붙습니다).
비워 두면 데스크톱에서 PNG 파일을 여는 프로그램을 씁니다.</translation>
    </message>
    <message>
        <source>Editing externally: image %1</source>
        <translation>외부 편집 중: %1번 Image</translation>
    </message>
    <message>
        <source>Editing externally: images %1</source>
        <translation>외부 편집 중: %1번 Image</translation>
    </message>
</context>
<context>
    <name>zil::ui::ExternalEditSession</name>
    <message>
        <source>Edit image %1 externally</source>
        <translation>%1번 Image 외부 편집</translation>
    </message>
    <message>
        <source>Image %1 was not replaced from the edited file: %2</source>
        <translation>편집한 파일로 %1번 Image를 바꾸지 못했습니다: %2</translation>
    </message>
    <message>
        <source>Image %1 was removed, so it is no longer edited in another program.</source>
        <translation>%1번 Image가 지워져 더는 다른 프로그램에서 편집하지 않습니다.</translation>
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
        <translation>잔상</translation>
    </message>
    <message>
        <source>Show the frames around the edited one</source>
        <translation>편집 중인 Frame의 앞뒤 Frame을 함께 보기</translation>
    </message>
    <message>
        <source>Frames shown before and after</source>
        <translation>앞뒤로 보여 줄 Frame 수</translation>
    </message>
    <message>
        <source>Ping-pong: play forwards, then backwards</source>
        <translation>Ping-pong: 앞으로 재생한 뒤 거꾸로 재생</translation>
    </message>
</context>
<context>
    <name>zil::ui::GridMenu</name>
    <message>
        <source>Shift offsets…</source>
        <translation>Offset 옮기기…</translation>
    </message>
    <message>
        <source>Set offsets…</source>
        <translation>Offset 지정…</translation>
    </message>
    <message>
        <source>Anchor: bottom centre</source>
        <translation>기준점: 아래 가운데</translation>
    </message>
    <message>
        <source>Anchor: centre</source>
        <translation>기준점: 가운데</translation>
    </message>
    <message>
        <source>Copy offsets</source>
        <translation>Offset 복사</translation>
    </message>
    <message>
        <source>Paste offsets</source>
        <translation>Offset 붙여넣기</translation>
    </message>
    <message>
        <source>Paste X offsets</source>
        <translation>X Offset 붙여넣기</translation>
    </message>
    <message>
        <source>Paste Y offsets</source>
        <translation>Y Offset 붙여넣기</translation>
    </message>
    <message>
        <source>Export offsets…</source>
        <translation>Offset 내보내기…</translation>
    </message>
    <message>
        <source>Import offsets…</source>
        <translation>Offset 가져오기…</translation>
    </message>
    <message>
        <source>Trim transparent borders</source>
        <translation>투명한 가장자리 잘라내기</translation>
    </message>
    <message>
        <source>Flip horizontally</source>
        <translation>좌우 뒤집기</translation>
    </message>
    <message>
        <source>Flip vertically</source>
        <translation>상하 뒤집기</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>바꾸기…</translation>
    </message>
    <message>
        <source>Export sprite sheet…</source>
        <translation>Sprite Sheet 내보내기…</translation>
    </message>
    <message>
        <source>Export GIF…</source>
        <translation>GIF 내보내기…</translation>
    </message>
    <message>
        <source>Export palette…</source>
        <translation>Palette 내보내기…</translation>
    </message>
    <message>
        <source>Remap to palette…</source>
        <translation>Palette에 색 맞추기…</translation>
    </message>
    <message>
        <source>Edit externally</source>
        <translation>외부 프로그램으로 편집</translation>
    </message>
    <message>
        <source>Stop editing externally</source>
        <translation>외부 편집 끝내기</translation>
    </message>
    <message>
        <source>External editor…</source>
        <translation>외부 편집기…</translation>
    </message>
</context>
<context>
    <name>zil::ui::LibraryFileJobs</name>
    <message>
        <source>unknown error</source>
        <translation>알 수 없는 오류</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Import sprite sheet</source>
        <translation>Sprite Sheet 가져오기</translation>
    </message>
</context>
<context>
    <name>zil::ui::LibraryOpener</name>
    <message>
        <source>All eight windows are in use: %1 was not opened</source>
        <translation>창 여덟 개가 모두 쓰이고 있어 %1 파일을 열지 못했습니다</translation>
    </message>
    <message>
        <source>All eight windows are in use: %1 were not opened</source>
        <translation>창 여덟 개가 모두 쓰이고 있어 %1 파일을 열지 못했습니다</translation>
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
        <translation>Bitmap File을 부르기</translation>
    </message>
    <message>
        <source>Zorvek Image Library File로 저장하기</source>
        <translation>Zorvek Image Library File로 저장하기</translation>
    </message>
    <message>
        <source>Palette를 불러오기</source>
        <translation>Palette를 불러오기</translation>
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
        <translation>내보내기</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>%1 실행 취소</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>%1 다시 실행</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>다시 실행</translation>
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
        <translation>변경된 내용을 저장하시겠습니까?</translation>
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
        <source>Export animation as GIF…</source>
        <translation>Animation을 GIF로 내보내기…</translation>
    </message>
    <message>
        <source>Stage</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>저장하지 않은 Image Library가 있습니다.닫으시겠습니까?
<byte value="xd"/>(닫으실 경우 저장되지 않습니다.)</source>
        <translation>저장하지 않은 Image Library가 있습니다.닫으시겠습니까?
<byte value="xd"/>(닫으실 경우 저장되지 않습니다.)</translation>
    </message>
    <message>
        <source>현재 열린 창이 없습니다.</source>
        <translation>현재 열린 창이 없습니다.</translation>
    </message>
    <message>
        <source>Frame Count를 입력하시요</source>
        <translation>Frame Count를 입력하시요</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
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
        <translation>DirectDrawSurface 생성에 실패했습니다.</translation>
    </message>
    <message>
        <source>Not enough memory to show image %1</source>
        <translation>메모리가 모자라 %1번 Image를 보여 줄 수 없습니다</translation>
    </message>
</context>
<context>
    <name>zil::ui::RecoveryManager</name>
    <message>
        <source>unknown error</source>
        <translation>알 수 없는 오류</translation>
    </message>
    <message>
        <source>Unsaved work cannot be kept for recovery after a crash: %1</source>
        <translation>비정상 종료에 대비해 저장하지 않은 작업을 보관할 수 없습니다: %1</translation>
    </message>
</context>
<context>
    <name>zil::ui::StageStatusLine</name>
    <message>
        <source>커서 %1, %2</source>
        <translation>커서 %1, %2</translation>
    </message>
    <message>
        <source>%1배</source>
        <translation>%1배</translation>
    </message>
    <message>
        <source>편집할 Image가 없습니다</source>
        <translation>편집할 Image가 없습니다</translation>
    </message>
    <message>
        <source>Edit %1: %2번 Image, %3 × %4, PX %5, PY %6</source>
        <translation>Edit %1: %2번 Image, %3 × %4, PX %5, PY %6</translation>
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
        <translation>끌기: 편집 중인 Image 이동 (Shift: 한 방향으로만, Esc: 취소)
Alt+클릭: 그 Layer를 편집
Wheel, +, -: 확대와 축소
가운데 단추나 Space+끌기: 화면 이동
화살표: PX, PY를 1씩 (Ctrl: 15씩)</translation>
    </message>
    <message>
        <source>모든 Layer의 테두리</source>
        <translation>모든 Layer의 테두리</translation>
    </message>
    <message>
        <source>Preview Grid</source>
        <translation>Preview Grid</translation>
    </message>
    <message>
        <source>Preview가 보여 주는 곳과 그 Grid</source>
        <translation>Preview가 보여 주는 곳과 그 Grid</translation>
    </message>
    <message>
        <source>축소 (-)</source>
        <translation>축소 (-)</translation>
    </message>
    <message>
        <source>확대 (+)</source>
        <translation>확대 (+)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>맞춤</translation>
    </message>
    <message>
        <source>모든 Image가 다 보이는 가장 큰 배율 (Ctrl+0)</source>
        <translation>모든 Image가 다 보이는 가장 큰 배율 (Ctrl+0)</translation>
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
