<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>HelpFile</source>
        <translation>manual_chs.pdf</translation>
    </message>
</context>
</TS>
