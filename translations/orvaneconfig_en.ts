<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>N2CForm</name>
    <message>
        <source>配置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>配置已经更新, 30s后请重新搜索!</source>
        <translation>Settings updated. Search again in 30 seconds.</translation>
    </message>
    <message>
        <source>上传日志</source>
        <translation>Upload log</translation>
    </message>
    <message>
        <source>日志已经上传!</source>
        <translation>Log uploaded.</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>设备检测更新中,2分钟后请重新搜索!</source>
        <translation>The converter is looking for an update. Search again in 2 minutes.</translation>
    </message>
    <message>
        <source>恢复出厂</source>
        <translation>Factory reset</translation>
    </message>
    <message>
        <source>恢复出厂中,请等待设备重启(2~3分钟)!</source>
        <translation>Resetting to factory settings. Wait for the converter to restart (2 to 3 minutes).</translation>
    </message>
    <message>
        <source>确定恢复出厂吗,保存配置和数据都会丢失!!</source>
        <translation>Reset to factory settings? All saved settings and data will be lost.</translation>
    </message>
    <message>
        <source>不是IPv4地址</source>
        <translation>not an IPv4 address</translation>
    </message>
    <message>
        <source>此UUID的应答地址: %1</source>
        <translation>UUID answered from: %1</translation>
    </message>
</context>
<context>
    <name>n2cform</name>
    <message>
        <source>Z2ODaradu</source>
        <translation>Z2ODaradu</translation>
    </message>
    <message>
        <source>UUID:</source>
        <translation>UUID:</translation>
    </message>
    <message>
        <source> 本机IP:</source>
        <translation> Local IP:</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>版本:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>000000</source>
        <translation>000000</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>4800</source>
        <translation>4800</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>模式:</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>网络字节协议</source>
        <translation>Network byte protocol</translation>
    </message>
    <message>
        <source>485字节协议</source>
        <translation>RS-485 byte protocol</translation>
    </message>
    <message>
        <source>JSON协议</source>
        <translation>JSON protocol</translation>
    </message>
    <message>
        <source>TEMO协议</source>
        <translation>TEMO protocol</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>维护</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>上传日志</source>
        <translation>Upload log</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>恢复出厂</source>
        <translation>Factory reset</translation>
    </message>
    <message>
        <source>Orvane485网络协议转换器
接线:
第三方主机--&gt;485--&gt;协议转换器--&gt;网络--&gt;路由器--&gt;音乐设备 

485端支持的协议:
1.Orvane老的网络字节协议
2.新的JSON网络协议,
3.老的485协议(不支持选曲命令)

具体协议请参考最新的Orvane协议文档.</source>
        <translation>Orvane RS-485 to network protocol converter
Wiring:
Third-party host --&gt; RS-485 --&gt; converter --&gt; LAN --&gt; router --&gt; players

Protocols on the RS-485 side:
1. Orvane's older network byte protocol
2. The newer JSON network protocol
3. The older RS-485 byte protocol (no track selection)

For the details see the latest Orvane protocol documents.</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>转换器或网段广播的IPv4地址</source>
        <translation>A converter's IPv4 address or a subnet's broadcast address</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
</context>
</TS>
