<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About...</source>
        <translation>关于...</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>图标</translation>
    </message>
    <message>
        <source>Lumora</source>
        <translation>Lumora 对阵编排</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Vantrel. All rights reserved.</source>
        <translation>版权所有 (C) 2026 Vantrel。保留所有权利。</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>Platform: %1</source>
        <translation>平台：%1</translation>
    </message>
    <message>
        <source>Vantrel</source>
        <translation>出品：Vantrel</translation>
    </message>
</context>
<context>
    <name>BatchAddPlayerDialog</name>
    <message>
        <source>Batch Add Players...</source>
        <translation>批量添加选手...</translation>
    </message>
    <message>
        <source>&amp;Player Count:</source>
        <translation>选手人数(&amp;P)：</translation>
    </message>
    <message>
        <source>&amp;Fill with 0</source>
        <translation>补零(&amp;F)</translation>
    </message>
    <message>
        <source>P&amp;refix:</source>
        <translation>前缀(&amp;R)：</translation>
    </message>
</context>
<context>
    <name>CheckedSaveFile</name>
    <message>
        <source>Only an ordinary file, a pipe or a character device can be written, not a block device or a socket.</source>
        <translation>只能写入普通文件、管道或字符设备，不能写入块设备或套接字。</translation>
    </message>
    <message>
        <source>No program is reading from the pipe.</source>
        <translation>没有程序在读取该管道。</translation>
    </message>
    <message>
        <source>The program reading from the pipe stopped reading.</source>
        <translation>读取该管道的程序已停止读取。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Lumora edits tournament brackets. With --export it writes one view of a document as a file and ends, without a window.</source>
        <translation>Lumora 用于编排比赛对阵。使用 --export 时，它把文档的一个视图写成文件后即结束，不打开窗口。</translation>
    </message>
    <message>
        <source>Write the document as a file in FORMAT: png, pdf, svg or txt.</source>
        <translation>把文档写成 FORMAT 格式的文件：png、pdf、svg 或 txt。</translation>
    </message>
    <message>
        <source>The view to write: bracket, orders or results.</source>
        <translation>要写出的视图：bracket（对阵图）、orders（赛序表）或 results（成绩表）。</translation>
    </message>
    <message>
        <source>The file to write.</source>
        <translation>要写入的文件。</translation>
    </message>
    <message>
        <source>
With the window: lumora -open FILE opens the document.
</source>
        <translation>
使用窗口：lumora -open FILE 打开该文档。
</translation>
    </message>
    <message>
        <source>The document (.lmr) to export.</source>
        <translation>要导出的文档（.lmr）。</translation>
    </message>
    <message>
        <source>An export needs --export FORMAT, --view VIEW, --output FILE and one document.</source>
        <translation>导出需要 --export FORMAT、--view VIEW、--output FILE 和一个文档。</translation>
    </message>
    <message>
        <source>Unknown format &quot;%1&quot;: use png, pdf, svg or txt.</source>
        <translation>未知的格式“%1”：请使用 png、pdf、svg 或 txt。</translation>
    </message>
    <message>
        <source>Unknown view &quot;%1&quot;: use bracket, orders or results.</source>
        <translation>未知的视图“%1”：请使用 bracket、orders 或 results。</translation>
    </message>
    <message>
        <source>
Exit status: 0 when the file was written, 1 when it was not; the reason is one line on standard error.
</source>
        <translation>
退出状态：文件写成时为 0，未写成时为 1；原因以一行文字写到标准错误输出。
</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>显示本帮助。</translation>
    </message>
    <message>
        <source>The window cannot open: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set). --export writes a file without a window; --help tells more.</source>
        <translation>无法打开窗口：没有显示器（DISPLAY 和 WAYLAND_DISPLAY 均未设置）。--export 可不开窗口写出文件；详见 --help。</translation>
    </message>
</context>
<context>
    <name>Controller</name>
    <message>
        <source>Winners&apos; Bracket</source>
        <translation>胜者组</translation>
    </message>
    <message>
        <source>Losers&apos; Bracket</source>
        <translation>败者组</translation>
    </message>
    <message>
        <source>Grand Final</source>
        <translation>总决赛</translation>
    </message>
    <message>
        <source>Third Place</source>
        <translation>季军赛</translation>
    </message>
    <message>
        <source>Derived matches appear when the bracket is one tree.</source>
        <translation>对阵树合为一棵后，才会显示派生的比赛。</translation>
    </message>
    <message>
        <source>A third-place match needs a semifinal on each side of the final.</source>
        <translation>决赛两侧各有一场半决赛，才会有季军赛。</translation>
    </message>
    <message>
        <source>Round</source>
        <translation>场次</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>轮次</translation>
    </message>
    <message>
        <source>Player 1</source>
        <translation>选手 1</translation>
    </message>
    <message>
        <source>Player 2</source>
        <translation>选手 2</translation>
    </message>
    <message>
        <source>#%1</source>
        <translation>#%1</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>名次</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>选手</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>暂无</translation>
    </message>
    <message>
        <source>Batch Add Players</source>
        <translation>批量添加选手</translation>
    </message>
    <message>
        <source>Add Player</source>
        <translation>添加选手</translation>
    </message>
    <message>
        <source>Edit Player</source>
        <translation>编辑选手</translation>
    </message>
    <message>
        <source>Swap Players</source>
        <translation>交换选手</translation>
    </message>
    <message>
        <source>Make Match</source>
        <translation>组成比赛</translation>
    </message>
    <message>
        <source>Move Players</source>
        <translation>移动选手</translation>
    </message>
    <message>
        <source>Set Winner</source>
        <translation>设置胜者</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Random Arrange</source>
        <translation>随机编排</translation>
    </message>
    <message>
        <source>Auto Arrange</source>
        <translation>自动编排</translation>
    </message>
    <message>
        <source>Clear Brackets</source>
        <translation>清除对阵</translation>
    </message>
    <message>
        <source>Import Players</source>
        <translation>导入选手</translation>
    </message>
    <message>
        <source>Set Score</source>
        <translation>设置比分</translation>
    </message>
    <message>
        <source>Clear Score</source>
        <translation>清除比分</translation>
    </message>
    <message>
        <source>Change Format</source>
        <translation>更改赛制</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>比分</translation>
    </message>
</context>
<context>
    <name>EditPlayerDialog</name>
    <message>
        <source>Player...</source>
        <translation>选手...</translation>
    </message>
    <message>
        <source>&amp;Logo:</source>
        <translation>徽标(&amp;L)：</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>名称(&amp;N)：</translation>
    </message>
    <message>
        <source>&amp;Memo:</source>
        <translation>备注(&amp;M)：</translation>
    </message>
    <message>
        <source>Image Files (*.bmp *.png *.jpg)</source>
        <translation>图片文件 (*.bmp *.png *.jpg)</translation>
    </message>
</context>
<context>
    <name>ExportLimits</name>
    <message>
        <source>The text would take about %1 MB; an export writes at most %2 MB.</source>
        <translation>文本将约占 %1 MB；导出最多写入 %2 MB。</translation>
    </message>
    <message>
        <source>The picture would be %1 × %2 pixels; an image export draws at most %3 million pixels, and rows of at most %4 pixels.</source>
        <translation>图片将为 %1 × %2 像素；图片导出最多绘制 %3 百万像素，每行最多 %4 像素。</translation>
    </message>
    <message>
        <source>The bracket would take %1 pages; an export writes at most %2 pages.</source>
        <translation>对阵图将占 %1 页；导出最多写入 %2 页。</translation>
    </message>
</context>
<context>
    <name>ExportFileDialog</name>
    <message>
        <source>Writing the bracket picture %1...</source>
        <translation>正在写入对阵图图片 %1...</translation>
    </message>
    <message>
        <source>Export File...</source>
        <translation>导出文件...</translation>
    </message>
    <message>
        <source>Export &amp;Path:</source>
        <translation>导出路径(&amp;P)：</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Contents:</source>
        <translation>内容：</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>图片(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>文本(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Brackets</source>
        <translation>对阵图(&amp;B)</translation>
    </message>
    <message>
        <source>O&amp;rder Table</source>
        <translation>赛序表(&amp;R)</translation>
    </message>
    <message>
        <source>Res&amp;ult Table</source>
        <translation>成绩表(&amp;U)</translation>
    </message>
    <message>
        <source>P&amp;DF</source>
        <translation>PDF(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;SVG</source>
        <translation>SVG(&amp;S)</translation>
    </message>
</context>
<context>
    <name>FileOpenUtility</name>
    <message>
        <source>Untitled</source>
        <translation>未命名</translation>
    </message>
    <message>
        <source>Lumora File (*.lmr)</source>
        <translation>Lumora 文件 (*.lmr)</translation>
    </message>
    <message>
        <source>File %1 been modified. 
Do you want to save it?</source>
        <translation>文件 %1 已被修改。
是否保存？</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
是否替换？</translation>
    </message>
    <message>
        <source>Lumora did not end normally last time.
Recover the unsaved changes to %1?</source>
        <translation>Lumora 上次没有正常结束。
是否恢复 %1 中未保存的修改？</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find:</source>
        <translation>查找：</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一个</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>No match</source>
        <translation>无匹配</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>第 %1 个，共 %2 个</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>HelpFile</source>
        <translation>manual_chs.pdf</translation>
    </message>
    <message>
        <source>Error when export brackets image.</source>
        <translation>导出对阵图图片时出错。</translation>
    </message>
    <message>
        <source>Error when export order table image.</source>
        <translation>导出赛序表图片时出错。</translation>
    </message>
    <message>
        <source>Error when export result table image.</source>
        <translation>导出成绩表图片时出错。</translation>
    </message>
    <message>
        <source>Error when export brackets text.</source>
        <translation>导出对阵图文本时出错。</translation>
    </message>
    <message>
        <source>Error when export order table text.</source>
        <translation>导出赛序表文本时出错。</translation>
    </message>
    <message>
        <source>Error when export result table text.</source>
        <translation>导出成绩表文本时出错。</translation>
    </message>
    <message>
        <source>Error when export brackets PDF.</source>
        <translation>导出对阵图 PDF 时出错。</translation>
    </message>
    <message>
        <source>Error when export order table PDF.</source>
        <translation>导出赛序表 PDF 时出错。</translation>
    </message>
    <message>
        <source>Error when export result table PDF.</source>
        <translation>导出成绩表 PDF 时出错。</translation>
    </message>
    <message>
        <source>Error when export brackets SVG.</source>
        <translation>导出对阵图 SVG 时出错。</translation>
    </message>
    <message>
        <source>Error when export order table SVG.</source>
        <translation>导出赛序表 SVG 时出错。</translation>
    </message>
    <message>
        <source>Error when export result table SVG.</source>
        <translation>导出成绩表 SVG 时出错。</translation>
    </message>
    <message>
        <source>Error when create export path.</source>
        <translation>创建导出路径时出错。</translation>
    </message>
    <message>
        <source>Add Player...</source>
        <translation>添加选手...</translation>
    </message>
    <message>
        <source>Brackets</source>
        <translation>对阵图</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>赛序</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>成绩</translation>
    </message>
    <message>
        <source>Error when open file.</source>
        <translation>打开文件时出错。</translation>
    </message>
    <message>
        <source>Error when save file.</source>
        <translation>保存文件时出错。</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>第 %1 行，第 %2 列：%3</translation>
    </message>
    <message>
        <source>The file was opened with parts left out.</source>
        <translation>文件已打开，但有部分内容未被采用。</translation>
    </message>
    <message>
        <source>Results of derived matches that do not fit the bracket were left out:</source>
        <translation>以下派生比赛的结果与对阵图不符，已略去：</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>(%1 more)</source>
        <translation>（另有 %1 处）</translation>
    </message>
    <message>
        <source>the index cannot be read</source>
        <translation>无法读取序号</translation>
    </message>
    <message>
        <source>the winner cannot be read</source>
        <translation>无法读取胜者</translation>
    </message>
    <message>
        <source>the points cannot be read</source>
        <translation>无法读取比分</translation>
    </message>
    <message>
        <source>a second result for index %1</source>
        <translation>序号 %1 的第二个结果</translation>
    </message>
    <message>
        <source>no derived match has index %1</source>
        <translation>没有序号为 %1 的派生比赛</translation>
    </message>
    <message>
        <source>a winner while an entry of the match holds no player</source>
        <translation>比赛一方尚无选手，却已有胜者</translation>
    </message>
    <message>
        <source>a result for match %1, which is not needed</source>
        <translation>第 %1 场比赛无需进行，却有结果</translation>
    </message>
    <message>
        <source>a kept result outside a known format</source>
        <translation>保留的结果不属于已知的赛制</translation>
    </message>
    <message>
        <source>a kept result whose players cannot be found</source>
        <translation>保留的结果找不到其选手</translation>
    </message>
    <message numerus="yes">
        <source>%n result(s) of derived matches cleared: the players no longer meet there.</source>
        <translation>
            <numerusform>已清除 %n 个派生比赛的结果：这些选手不再在那里相遇。</numerusform>
        </translation>
    </message>
    <message>
        <source>Match Lumora - %1</source>
        <translation>Lumora 对阵编排 - %1</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Players List (*.txt)</source>
        <translation>选手名单 (*.txt)</translation>
    </message>
    <message>
        <source>Could not print document. Please check whether the printer is accessable.</source>
        <translation>无法打印文档。请检查打印机是否可用。</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>保存(&amp;S)...</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>导出(&amp;E)...</translation>
    </message>
    <message>
        <source>S&amp;hare on Network...</source>
        <translation>在网络上共享(&amp;H)...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>打印(&amp;P)...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Add &amp;Player...</source>
        <translation>添加选手(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;Batch Add Players...</source>
        <translation>批量添加选手(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Import Players...</source>
        <translation>导入选手(&amp;I)...</translation>
    </message>
    <message>
        <source>&amp;Auto Arrange</source>
        <translation>自动编排(&amp;A)</translation>
    </message>
    <message>
        <source>Ran&amp;dom Arrange</source>
        <translation>随机编排(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Clear Brackets</source>
        <translation>清除对阵(&amp;C)</translation>
    </message>
    <message>
        <source>Show Round &amp;Number</source>
        <translation>显示场次编号(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Format</source>
        <translation>赛制(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Single Elimination</source>
        <translation>单败淘汰(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Third-Place Match</source>
        <translation>季军赛(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Double Elimination</source>
        <translation>双败淘汰(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>选项(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>&amp;Chinese</source>
        <translation>&amp;Chinese</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Lumora</source>
        <translation>关于 Lumora(&amp;A)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>放大(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>缩小(&amp;O)</translation>
    </message>
    <message>
        <source>Actual &amp;Size</source>
        <translation>实际大小(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Fit to Window</source>
        <translation>适合窗口(&amp;F)</translation>
    </message>
    <message>
        <source>Find &amp;Player...</source>
        <translation>查找选手(&amp;P)...</translation>
    </message>
    <message>
        <source>F&amp;ull Screen</source>
        <translation>全屏(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>The manual %1 cannot be found.</source>
        <translation>找不到使用手册 %1。</translation>
    </message>
    <message>
        <source>No program to show PDF documents is installed. The manual is %1.</source>
        <translation>没有安装显示 PDF 文档的程序。使用手册位于 %1。</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>撤销 %1(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>重做 %1(&amp;R)</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Options...</source>
        <translation>选项...</translation>
    </message>
    <message>
        <source>&amp;Logo Size:</source>
        <translation>徽标大小(&amp;L)：</translation>
    </message>
    <message>
        <source>x</source>
        <translation>×</translation>
    </message>
    <message>
        <source>Player &amp;X Space:</source>
        <translation>选手水平间距(&amp;X)：</translation>
    </message>
    <message>
        <source>Player &amp;Y Space:</source>
        <translation>选手垂直间距(&amp;Y)：</translation>
    </message>
    <message>
        <source>&amp;Player Font Size:</source>
        <translation>选手字号(&amp;P)：</translation>
    </message>
    <message>
        <source>Player &amp;Font Color:</source>
        <translation>选手字体颜色(&amp;F)：</translation>
    </message>
    <message>
        <source>&amp;Memo Font Size:</source>
        <translation>备注字号(&amp;M)：</translation>
    </message>
    <message>
        <source>M&amp;emo Font Color:</source>
        <translation>备注字体颜色(&amp;E)：</translation>
    </message>
    <message>
        <source>Line &amp;Thickness:</source>
        <translation>线条粗细(&amp;T)：</translation>
    </message>
    <message>
        <source>L&amp;ine Color:</source>
        <translation>线条颜色(&amp;I)：</translation>
    </message>
    <message>
        <source>&amp;Winner Line Thickness:</source>
        <translation>胜者线条粗细(&amp;W)：</translation>
    </message>
    <message>
        <source>Winner Line Colo&amp;r:</source>
        <translation>胜者线条颜色(&amp;R)：</translation>
    </message>
    <message>
        <source>0 (Not Show)</source>
        <translation>0（不显示）</translation>
    </message>
</context>
<context>
    <name>OpenEntry</name>
    <message>
        <source>#%1 Winner</source>
        <translation>#%1 胜者</translation>
    </message>
    <message>
        <source>#%1 Loser</source>
        <translation>#%1 败者</translation>
    </message>
    <message>
        <source>Not needed</source>
        <translation>无需进行</translation>
    </message>
    <message>
        <source>%1 (if needed)</source>
        <translation>%1（如有必要）</translation>
    </message>
</context>
<context>
    <name>OrderTable</name>
    <message>
        <source>Round</source>
        <translation>场次</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>轮次</translation>
    </message>
    <message>
        <source>Player 1</source>
        <translation>选手 1</translation>
    </message>
    <message>
        <source>Player 2</source>
        <translation>选手 2</translation>
    </message>
    <message>
        <source>#%1</source>
        <translation>#%1</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>比分</translation>
    </message>
    <message>
        <source>Bracket</source>
        <translation>组别</translation>
    </message>
    <message>
        <source>W</source>
        <translation>胜</translation>
    </message>
    <message>
        <source>L</source>
        <translation>败</translation>
    </message>
    <message>
        <source>GF</source>
        <translation>总决赛</translation>
    </message>
    <message>
        <source>3rd</source>
        <translation>季军</translation>
    </message>
</context>
<context>
    <name>PrintDialog</name>
    <message>
        <source>Print...</source>
        <translation>打印...</translation>
    </message>
    <message>
        <source>&amp;Printer:</source>
        <translation>打印机(&amp;P)：</translation>
    </message>
    <message>
        <source>Print &amp;Matches Graph</source>
        <translation>打印对阵图(&amp;M)</translation>
    </message>
    <message>
        <source>Print Or&amp;ders Graph</source>
        <translation>打印赛序表(&amp;D)</translation>
    </message>
    <message>
        <source>Print R&amp;esult Graph</source>
        <translation>打印成绩表(&amp;E)</translation>
    </message>
    <message>
        <source>Cop&amp;ies: </source>
        <translation>份数(&amp;I)：</translation>
    </message>
    <message>
        <source>&amp;Fit to page</source>
        <translation>适合页面(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Across pages</source>
        <translation>跨页平铺(&amp;A)</translation>
    </message>
    <message>
        <source>row %1, column %2 of %3 × %4</source>
        <translation>第 %1 行第 %2 列，共 %3 行 × %4 列</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Set &amp;Winner</source>
        <translation>设置胜者(&amp;W)</translation>
    </message>
    <message>
        <source>Player&amp;1: %1</source>
        <translation>选手 1：%1(&amp;1)</translation>
    </message>
    <message>
        <source>Player&amp;2: %1</source>
        <translation>选手 2：%1(&amp;2)</translation>
    </message>
    <message>
        <source>&amp;N/A</source>
        <translation>暂无(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>（无名称）</translation>
    </message>
    <message>
        <source>Set &amp;Score...</source>
        <translation>设置比分(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;Clear Score</source>
        <translation>清除比分(&amp;C)</translation>
    </message>
</context>
<context>
    <name>RecentDocuments</name>
    <message>
        <source>&amp;Recent Documents</source>
        <translation>最近的文档(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>清除列表(&amp;C)</translation>
    </message>
    <message>
        <source>The document %1 no longer exists. It is taken off the list of recent documents.</source>
        <translation>文档 %1 已不存在，已将其从最近的文档列表中移除。</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>Only an ordinary file can be read, not a pipe or a device.</source>
        <translation>只能读取普通文件，不能读取管道或设备。</translation>
    </message>
</context>
<context>
    <name>ResultTable</name>
    <message>
        <source>Rank</source>
        <translation>名次</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>选手</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>暂无</translation>
    </message>
    <message>
        <source>#%1</source>
        <translation>第%1名</translation>
    </message>
</context>
<context>
    <name>ScoreDialog</name>
    <message>
        <source>Score...</source>
        <translation>比分...</translation>
    </message>
</context>
<context>
    <name>ShareDialog</name>
    <message>
        <source>Share on Network</source>
        <translation>在网络上共享</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>端口(&amp;P)：</translation>
    </message>
    <message>
        <source>Listen on:</source>
        <translation>监听范围：</translation>
    </message>
    <message>
        <source>&amp;All network interfaces</source>
        <translation>所有网络接口(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;This computer only</source>
        <translation>仅本机(&amp;T)</translation>
    </message>
    <message>
        <source>Access &amp;code:</source>
        <translation>访问码(&amp;C)：</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>可选</translation>
    </message>
    <message>
        <source>Without a code, anyone on the network may watch.</source>
        <translation>不设访问码时，网络上的任何人都可观看。</translation>
    </message>
    <message>
        <source>Sharing goes on when this dialog closes. To see these addresses again or to stop sharing, choose File &gt; Share on Network...</source>
        <translation>关闭此对话框后共享继续进行。要再次查看这些地址或停止共享，请选择“文件 &gt; 在网络上共享...”。</translation>
    </message>
    <message>
        <source>&amp;Random</source>
        <translation>随机生成(&amp;R)</translation>
    </message>
    <message>
        <source>Scan the code with a phone to open the first address.</source>
        <translation>用手机扫描二维码即可打开第一个地址。</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>开始(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Stop Sharing</source>
        <translation>停止共享(&amp;S)</translation>
    </message>
    <message>
        <source>Phones and other devices cannot open this address: it leads to this computer only.</source>
        <translation>手机和其他设备无法打开此地址：它只通向本机。</translation>
    </message>
    <message>
        <source>Open one of these addresses in a browser on the same network:</source>
        <translation>在同一网络中的浏览器里打开以下任一地址：</translation>
    </message>
    <message>
        <source>Open this address in a browser on this computer:</source>
        <translation>在本机的浏览器中打开此地址：</translation>
    </message>
</context>
<context>
    <name>SharePage</name>
    <message>
        <source>Connection lost: trying again...</source>
        <translation>连接中断，正在重试...</translation>
    </message>
    <message>
        <source>Find a player</source>
        <translation>查找选手</translation>
    </message>
    <message>
        <source>No player of that name.</source>
        <translation>没有这个名字的选手。</translation>
    </message>
    <message>
        <source>Played</source>
        <translation>已赛</translation>
    </message>
    <message>
        <source>To play</source>
        <translation>待赛</translation>
    </message>
    <message>
        <source>Waiting for an opponent</source>
        <translation>等待对手</translation>
    </message>
    <message>
        <source>TV view</source>
        <translation>电视视图</translation>
    </message>
    <message>
        <source>Leave TV view</source>
        <translation>退出电视视图</translation>
    </message>
    <message>
        <source>An access code is needed to watch this tournament.</source>
        <translation>观看本赛事需要访问码。</translation>
    </message>
    <message>
        <source>Access code</source>
        <translation>访问码</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>ShareSession</name>
    <message>
        <source>Port %1 is already in use by another program. Choose another port.</source>
        <translation>端口 %1 已被其他程序占用，请选择其他端口。</translation>
    </message>
    <message>
        <source>Port %1 may not be used by this program. Choose a port from 1024 to 65535.</source>
        <translation>本程序不能使用端口 %1，请选择 1024 到 65535 之间的端口。</translation>
    </message>
    <message>
        <source>Sharing cannot start on port %1: %2</source>
        <translation>无法在端口 %1 上开始共享：%2</translation>
    </message>
</context>
<context>
    <name>Sharing</name>
    <message numerus="yes">
        <source>Sharing on port %1: %n browser(s) connected</source>
        <translation>
            <numerusform>正在端口 %1 上共享：已连接 %n 个浏览器</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ZoomIndicator</name>
    <message>
        <source>Zoom: %1 %</source>
        <translation>缩放：%1%</translation>
    </message>
</context>
</TS>
