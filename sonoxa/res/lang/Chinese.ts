<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>ADDfile(s)</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>&amp;Location files...&#x9;&#x9;Ctrl+L</source>
        <translation>本地文件(&amp;L)...&#x9;&#x9;Ctrl+L</translation>
    </message>
    <message>
        <source>&amp;Internet url...&#x9;&#x9;Ctrl+I</source>
        <translation>网络地址(&amp;I)...&#x9;&#x9;Ctrl+I</translation>
    </message>
    <message>
        <source>AutoSearch</source>
        <translation>自动搜索</translation>
    </message>
    <message>
        <source>Search &amp;Song…&#x9;&#x9;Ctrl+S</source>
        <translation>搜索歌曲(&amp;S)…&#x9;&#x9;Ctrl+S</translation>
    </message>
    <message>
        <source>Search &amp;All&#x9;&#x9;Ctrl+A</source>
        <translation>全部搜索(&amp;A)&#x9;&#x9;Ctrl+A</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>&amp;Help&#x9;&#x9;Ctrl+H</source>
        <translation>帮助(&amp;H)&#x9;&#x9;Ctrl+H</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>&amp;Chinese&#x9;&#x9;Ctrl+C</source>
        <translation>中文(&amp;C)&#x9;&#x9;Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;English&#x9;&#x9;Ctrl+E</source>
        <translation>英文(&amp;E)&#x9;&#x9;Ctrl+E</translation>
    </message>
    <message>
        <source>ADDSongs(s)</source>
        <translation>添加歌曲</translation>
    </message>
    <message>
        <source>Local Hard Disk</source>
        <translation>本地硬盘</translation>
    </message>
    <message>
        <source>Favourite Folder</source>
        <translation>收藏文件夹</translation>
    </message>
    <message>
        <source>Open ACU file</source>
        <translation>打开 ACU 文件</translation>
    </message>
    <message>
        <source>Save ACU file</source>
        <translation>保存 ACU 文件</translation>
    </message>
    <message>
        <source>&amp;Play it</source>
        <translation>播放(&amp;P)</translation>
    </message>
    <message>
        <source>Continue Play</source>
        <translation>连续播放</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Delete from list</source>
        <translation>从列表删除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>清空列表(&amp;C)</translation>
    </message>
    <message>
        <source>More formats</source>
        <translation>更多格式</translation>
    </message>
    <message>
        <source>&amp;FLAC (lossless)</source>
        <translation>FLAC (无损)(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;ALAC in M4A (lossless)</source>
        <translation>ALAC M4A (无损)(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Opus</source>
        <translation>Opus(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Vorbis (Ogg)</source>
        <translation>Vorbis (Ogg)(&amp;V)</translation>
    </message>
    <message>
        <source>AA&amp;C in M4A</source>
        <translation>AAC M4A(&amp;C)</translation>
    </message>
</context>
<context>
    <name>AddUrl</name>
    <message>
        <source>Add URL</source>
        <translation>添加网址</translation>
    </message>
    <message>
        <source>Please input URL(Only support RM and RA files):</source>
        <translation>请输入网址(只支持 RM 和 RA 文件):</translation>
    </message>
    <message>
        <source>e.g. http://www.example.com/music/song.rm</source>
        <translation>例如 http://www.example.com/music/song.rm</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SongProperty</name>
    <message>
        <source>Song Property</source>
        <translation>歌曲属性</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>标题(&amp;T):</translation>
    </message>
    <message>
        <source>&amp;Artist:</source>
        <translation>艺术家(&amp;A):</translation>
    </message>
    <message>
        <source>Al&amp;bum:</source>
        <translation>专辑(&amp;B):</translation>
    </message>
    <message>
        <source>&amp;Year:</source>
        <translation>年份(&amp;Y):</translation>
    </message>
    <message>
        <source>&amp;Genre:</source>
        <translation>流派(&amp;G):</translation>
    </message>
    <message>
        <source>&amp;Comment:</source>
        <translation>注释(&amp;C):</translation>
    </message>
    <message>
        <source>Copyright:</source>
        <translation>版权:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SearchSong</name>
    <message>
        <source>Search Song</source>
        <translation>搜索歌曲</translation>
    </message>
    <message>
        <source>Search Song:</source>
        <translation>搜索歌曲:</translation>
    </message>
    <message>
        <source>File Type:</source>
        <translation>文件类型:</translation>
    </message>
    <message>
        <source>Music Files</source>
        <translation>音乐文件</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Optinons</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>Mp3</source>
        <translation>Mp3</translation>
    </message>
    <message>
        <source>Ra</source>
        <translation>Ra</translation>
    </message>
    <message>
        <source>Wma</source>
        <translation>Wma</translation>
    </message>
    <message>
        <source>Dac</source>
        <translation>Dac</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>应用(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Output .exe file(s)</source>
        <translation>输出 .exe 文件(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>选项(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Integrate into shell menu</source>
        <translation>集成到右键菜单(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Play Song(exe) after saving</source>
        <translation>保存后播放歌曲(exe)(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;P4 Optimized</source>
        <translation>P4 优化(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Hyper-Threading CPU Support</source>
        <translation>超线程 CPU 支持(&amp;H)</translation>
    </message>
    <message>
        <source>Search &amp;Favourite Folder</source>
        <translation>搜索收藏文件夹(&amp;F)</translation>
    </message>
    <message>
        <source>Search Hard &amp;Disk</source>
        <translation>搜索硬盘(&amp;D)</translation>
    </message>
    <message>
        <source>Favourite Folder:</source>
        <translation>收藏文件夹:</translation>
    </message>
    <message>
        <source>Select Favourite Folder</source>
        <translation>选择收藏文件夹</translation>
    </message>
    <message>
        <source>&amp;ReplayGain tags:</source>
        <translation>回放增益标签(&amp;R):</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Each song&apos;s</source>
        <translation>每首歌曲</translation>
    </message>
    <message>
        <source>Each song&apos;s and its album&apos;s</source>
        <translation>每首歌曲及其专辑</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>输出格式:</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>输出文件夹:</translation>
    </message>
    <message>
        <source>OutPut .wav File Folder</source>
        <translation>输出 .wav 文件夹</translation>
    </message>
    <message>
        <source>FLAC</source>
        <translation>FLAC</translation>
    </message>
    <message>
        <source>ALAC</source>
        <translation>ALAC</translation>
    </message>
    <message>
        <source>Opus</source>
        <translation>Opus</translation>
    </message>
    <message>
        <source>Vorbis</source>
        <translation>Vorbis</translation>
    </message>
    <message>
        <source>AAC</source>
        <translation>AAC</translation>
    </message>
    <message>
        <source>OutPut .flac File Folder</source>
        <translation>输出 .flac 文件夹</translation>
    </message>
    <message>
        <source>OutPut ALAC .m4a File Folder</source>
        <translation>输出 ALAC .m4a 文件夹</translation>
    </message>
    <message>
        <source>OutPut .opus File Folder</source>
        <translation>输出 .opus 文件夹</translation>
    </message>
    <message>
        <source>OutPut .ogg File Folder</source>
        <translation>输出 .ogg 文件夹</translation>
    </message>
    <message>
        <source>OutPut AAC .m4a File Folder</source>
        <translation>输出 AAC .m4a 文件夹</translation>
    </message>
    <message>
        <source>Quality (%1, %2 to %3):</source>
        <translation>质量(%1,%2 至 %3):</translation>
    </message>
    <message>
        <source>compression level</source>
        <translation>压缩级别</translation>
    </message>
    <message>
        <source>bit rate in kbit/s</source>
        <translation>码率 kbit/s</translation>
    </message>
    <message>
        <source>Vorbis quality</source>
        <translation>Vorbis 质量</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>文件名:</translation>
    </message>
    <message>
        <source>Empty: named after the song's file. Fields: {title} {artist} {album} {albumartist} {track} {disc} {date} {genre} {stem} {folder}; a / makes folders.</source>
        <translation>留空:按歌曲文件命名。字段:{title} {artist} {album} {albumartist} {track} {disc} {date} {genre} {stem} {folder};“/”建立文件夹。</translation>
    </message>
    <message>
        <source>The file name pattern cannot be used: %1</source>
        <translation>无法使用此文件名模式:%1</translation>
    </message>
    <message>
        <source>Constant: the format's bit rate</source>
        <translation>恒定:格式的码率</translation>
    </message>
    <message>
        <source>VBR -V %1</source>
        <translation>VBR -V %1</translation>
    </message>
    <message>
        <source>Bit rate:</source>
        <translation>码率:</translation>
    </message>
    <message>
        <source>OutPut .mp3 File Folder</source>
        <translation>输出 .mp3 文件夹</translation>
    </message>
    <message>
        <source>OutPut .ra File Folder</source>
        <translation>输出 .ra 文件夹</translation>
    </message>
    <message>
        <source>OutPut .wma File Folder</source>
        <translation>输出 .wma 文件夹</translation>
    </message>
    <message>
        <source>OutPut .dac File Folder</source>
        <translation>输出 .dac 文件夹</translation>
    </message>
    <message>
        <source>Target Audiences</source>
        <translation>目标听众</translation>
    </message>
    <message>
        <source>28 Kbps Modem</source>
        <translation>28 Kbps 调制解调器</translation>
    </message>
    <message>
        <source>56 Kbps Modem</source>
        <translation>56 Kbps 调制解调器</translation>
    </message>
    <message>
        <source>Single ISDN</source>
        <translation>单 ISDN</translation>
    </message>
    <message>
        <source>Dual ISDN</source>
        <translation>双 ISDN</translation>
    </message>
    <message>
        <source>xDSL/Cable modem</source>
        <translation>xDSL/线缆调制解调器</translation>
    </message>
    <message>
        <source>Corporate LAN</source>
        <translation>企业局域网</translation>
    </message>
    <message>
        <source>Audio Content</source>
        <translation>音频内容</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>语音</translation>
    </message>
    <message>
        <source>with background music</source>
        <translation>带背景音乐</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>音乐</translation>
    </message>
    <message>
        <source>Stereo music</source>
        <translation>立体声音乐</translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation>配置:</translation>
    </message>
    <message>
        <source>OutPut exe File Name</source>
        <translation>输出 exe 文件名</translation>
    </message>
    <message>
        <source>&amp;Ask for File Name</source>
        <translation>询问文件名(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Fix File Name</source>
        <translation>固定文件名(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;AutoMatic File Name</source>
        <translation>自动文件名(&amp;A)</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>prefix</source>
        <translation>前缀</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>文件夹:</translation>
    </message>
    <message>
        <source>OutPut .exe File Folder</source>
        <translation>输出 .exe 文件夹</translation>
    </message>
    <message>
        <source>Please specify a file name</source>
        <translation>请指定文件名</translation>
    </message>
    <message>
        <source>Please specify an auto name prefix</source>
        <translation>请指定自动名称前缀</translation>
    </message>
    <message>
        <source>Title Explaination</source>
        <translation>标题说明</translation>
    </message>
</context>
<context>
    <name>Confirm</name>
    <message>
        <source>Confirm information</source>
        <translation>确认信息</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Song(s) ready to convert</source>
        <translation>待转换歌曲</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Output path</source>
        <translation>输出路径</translation>
    </message>
    <message>
        <source>Convert to type</source>
        <translation>转换类型</translation>
    </message>
    <message>
        <source>Output Quality</source>
        <translation>输出质量</translation>
    </message>
    <message>
        <source>Final size</source>
        <translation>最终大小</translation>
    </message>
    <message>
        <source>Time Evaluation</source>
        <translation>时间估计</translation>
    </message>
    <message>
        <source>Single-Threading</source>
        <translation>单线程</translation>
    </message>
    <message>
        <source>Hyper-Threading CPU Support</source>
        <translation>超线程 CPU 支持</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>Get Wav Audio</source>
        <translation>获取 WAV 音频</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Notes</source>
        <comment>notice</comment>
        <translation>提示信息</translation>
    </message>
    <message>
        <source>Notes</source>
        <comment>caution</comment>
        <translation>注意</translation>
    </message>
    <message>
        <source>The song list is full: it holds at most %1 songs. %2 file(s) were not added.</source>
        <translation>歌曲列表已满：最多容纳 %1 首歌曲。%2 个文件未添加。</translation>
    </message>
    <message>
        <source>%1 song(s) of the list could not be listed (a drive not plugged in, a file moved or unreadable) and are not shown. Saving the list keeps them.</source>
        <translation>列表中有 %1 首歌曲未找到（驱动器未连接或文件已移动），未显示。保存列表时会保留它们。</translation>
    </message>
    <message>
        <source>The song list cannot be read: %1</source>
        <translation>无法读取歌曲列表：%1</translation>
    </message>
    <message>
        <source>The song list could not be saved to %1. The file there was left as it was.</source>
        <translation>无法保存歌曲列表：%1</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1. They stay in effect until the converter ends.</source>
        <translation>无法保存设置到 %1。本次运行期间设置仍然有效。</translation>
    </message>
    <message>
        <source>Not found WMA Encoder,Please Install Windows Media Player7.0 or 7.0 above</source>
        <translation>未发现WMA编码库,不能处理WMA,请安装Windows Media Player7.0以上版本</translation>
    </message>
    <message>
        <source>%1 converted, %2 failed</source>
        <translation>已转换 %1 首，失败 %2 首</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>转换完成</translation>
    </message>
    <message>
        <source>Show the converter</source>
        <translation>显示转换器</translation>
    </message>
    <message>
        <source>Self-playing album made</source>
        <translation>自播放专辑已制作</translation>
    </message>
    <message>
        <source>The self-playing album was not made</source>
        <translation>未能制作自播放专辑</translation>
    </message>
    <message>
        <source>Error URL name</source>
        <translation>URL 名称错误</translation>
    </message>
    <message>
        <source>Title Explaination</source>
        <translation>标题说明</translation>
    </message>
    <message>
        <source>Searching new files will delte the current list table,Are you sure?</source>
        <translation>搜索新的文件将清空当前文件列表，确实要这样做吗?</translation>
    </message>
    <message>
        <source>Notise</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Empty Song List?</source>
        <translation>清空所有曲目?</translation>
    </message>
    <message>
        <source>Find %1 files</source>
        <translation>发现 %1 个文件</translation>
    </message>
    <message>
        <source>Compress Executable File Failed!</source>
        <translation>压缩可执行文件失败!</translation>
    </message>
    <message>
        <source>File don't found</source>
        <translation>文件没有找到</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
</context>
<context>
    <name>Columns</name>
    <message>
        <source>Name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>Convert Status</source>
        <translation>转换状态</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>位率</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>艺术家</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>相册</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>风格</translation>
    </message>
    <message>
        <source>Acquisition Time</source>
        <translation>收集时间</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>版权</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Website Name</source>
        <translation>站点名称</translation>
    </message>
</context>
</TS>
