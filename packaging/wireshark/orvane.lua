-- Wireshark dissector for the Orvane protocols that Quillon and OrvaneConfig speak:
--   * the device frame: 0F, channel (address), 16-bit big-endian length of the whole frame,
--     payload (a JSON call as a rule), check byte = XOR of every byte before it;
--   * over TCP, the two-byte big-endian count in front of every buffer (the length prefix);
--   * the discovery probe CE 00 CE broadcast to UDP 10061, and the answers that begin with EF;
--   * the converter calls and answers, one JSON text per datagram on UDP 12166.
-- Frames split over TCP segments are put back together, and one segment may hold several.
-- Filter bad frames with: orvane.check_ok == 0

local orvane = Proto("orvane", "Orvane device protocol")

local frame_start = 0x0F
local frame_overhead = 5      -- bytes a frame adds to its payload
local frame_header = 4        -- bytes before the payload
local prefix_size = 2         -- bytes of the TCP length prefix
local probe_opcode = 0xCE
local answer_opcode = 0xEF
local device_ports = { 10061, 10071, 10081, 10091 } -- the workbench's port choices
local converter_port = 12166
-- Every hand-off to the JSON dissector is a layer of the packet, and Wireshark stops a packet
-- at gui.max_tree_depth (500) layers: a packet of hundreds of frames shows the payloads past
-- this many as bytes.
local json_per_packet = 64
local notes_shown = 8 -- in the Info column; the rest are counted

local f = {
    prefix = ProtoField.uint16("orvane.prefix", "Length prefix", base.DEC),
    unframed = ProtoField.bytes("orvane.unframed", "Buffer without a frame"),
    start = ProtoField.uint8("orvane.start", "Start byte", base.HEX),
    channel = ProtoField.uint8("orvane.channel", "Channel", base.DEC),
    length = ProtoField.uint16("orvane.length", "Frame length", base.DEC),
    payload = ProtoField.bytes("orvane.payload", "Payload"),
    check = ProtoField.uint8("orvane.check", "Check byte", base.HEX),
    check_expected = ProtoField.uint8("orvane.check_expected", "Expected check byte", base.HEX),
    check_ok = ProtoField.bool("orvane.check_ok", "Check byte right"),
    cut_short = ProtoField.bytes("orvane.cut_short", "Frame cut short"),
    discovery_opcode = ProtoField.uint8("orvane.discovery.opcode", "Discovery opcode", base.HEX,
        { [probe_opcode] = "Probe", [answer_opcode] = "Answer" }),
    discovery_data = ProtoField.bytes("orvane.discovery.data", "Discovery data"),
    converter_call = ProtoField.string("orvane.converter.call", "Converter call"),
    converter_ack = ProtoField.string("orvane.converter.ack", "Converter answer"),
}
orvane.fields = f

local bad_check = ProtoExpert.new("orvane.check_wrong", "Check byte wrong",
    expert.group.CHECKSUM, expert.severity.ERROR)
local cut_short = ProtoExpert.new("orvane.frame_cut_short", "Frame cut short",
    expert.group.PROTOCOL, expert.severity.WARN)
orvane.experts = { bad_check, cut_short }

local json = Dissector.get("json")

-- The text of a JSON payload, or nil when it does not look like a JSON object or array.
local function json_text(range)
    if range:len() == 0 then
        return nil
    end
    local text = range:raw()
    if text:match("^%s*[{%[]") then
        return text
    end
    return nil
end

-- Text from the wire as the summary line shows it: control characters, C1 controls and
-- invisible format characters (bidirectional overrides among them) are escaped instead of
-- acting on a terminal, and a backslash is doubled.
local named_escapes = { ["\\"] = "\\\\", ["\n"] = "\\n", ["\r"] = "\\r", ["\t"] = "\\t" }

local function escaped_byte(byte)
    return named_escapes[byte] or string.format("\\u%04X", byte:byte())
end

local function escaped_utf8(sequence)
    local b1, b2, b3 = sequence:byte(1, 3)
    local code = b3 and ((b1 % 16) * 4096 + (b2 % 64) * 64 + b3 % 64) or ((b1 % 32) * 64 + b2 % 64)
    return string.format("\\u%04X", code)
end

local function visible(text)
    text = text:gsub("[%z\1-\31\\\127]", escaped_byte)
    text = text:gsub("\194[\128-\159\173]", escaped_utf8) -- C1 controls, soft hyphen
    text = text:gsub("\216\156", escaped_utf8) -- Arabic letter mark
    text = text:gsub("\226\128[\139-\143\168-\174]", escaped_utf8) -- marks, separators, embeddings
    text = text:gsub("\226\129[\160-\175]", escaped_utf8) -- joiners, isolates
    text = text:gsub("\239\187\191", escaped_utf8) -- byte order mark
    return text
end

-- "call player.pause" or "ack n2c.info" for a JSON call or answer, else nil.
local function call_name(text)
    local call = text:match('"call"%s*:%s*"([^"]*)"')
    if call then
        return "call " .. visible(call)
    end
    local ack = text:match('"ack"%s*:%s*"([^"]*)"')
    return ack and "ack " .. visible(ack)
end

local function json_note(text)
    return call_name(text) or "JSON"
end

-- JSON hand-offs left for the packet being dissected.
local json_left = 0

local function hand_to_json(range, pinfo, tree)
    local text = json_text(range)
    if text and json_left > 0 then
        json_left = json_left - 1
        json:call(range:tvb(), pinfo, tree)
    end
    return text
end

local function xor_of(range)
    local check = 0
    local bytes = range:bytes()
    for i = 0, bytes:len() - 1 do
        check = bit.bxor(check, bytes:get_index(i))
    end
    return check
end

-- What the Info column says of the packet, one note per frame or message; set when the
-- packet is done, so that the JSON dissector's own note does not stay.
local notes = {}

local function add_note(text)
    notes[#notes + 1] = text
end

local function info_text()
    if #notes <= notes_shown then
        return table.concat(notes, "; ")
    end
    return table.concat(notes, "; ", 1, notes_shown)
        .. string.format("; and %d more", #notes - notes_shown)
end

-- One whole frame in range: its fields, the payload through the JSON dissector, the check.
local function dissect_frame(range, pinfo, tree)
    local length = range:len()
    local item = tree:add(orvane, range, "Device frame")
    item:add(f.start, range(0, 1))
    item:add(f.channel, range(1, 1))
    item:add(f.length, range(2, 2))
    local payload = range(frame_header, length - frame_overhead)
    if payload:len() > 0 then
        item:add(f.payload, payload)
    end
    local check_range = range(length - 1, 1)
    local received = check_range:uint()
    local expected = xor_of(range(0, length - 1))
    item:add(f.check, check_range)
    local verdict = item:add(f.check_ok, check_range, received == expected)
    local channel = range(1, 1):uint()
    local summary = "channel " .. channel .. ", length " .. length
    if received ~= expected then
        item:add(f.check_expected, check_range, expected):set_generated()
        verdict:add_proto_expert_info(bad_check,
            string.format("check 0x%02x, expected 0x%02x", received, expected))
        summary = summary .. string.format(", check 0x%02x, expected 0x%02x", received, expected)
    end
    local text = payload:len() > 0 and hand_to_json(payload, pinfo, item)
    if text then
        summary = summary .. ", " .. json_note(text)
    end
    add_note(summary)
end

local function dissect_unframed(range, pinfo, tree, item)
    if range:len() == 0 then
        return
    end
    item:add(f.unframed, range)
    local text = hand_to_json(range, pinfo, tree)
    add_note(text and json_note(text) or range:len() .. " bytes without a frame")
end

-- What starts at offset: the number of bytes the unit takes and whether it is a frame behind
-- a prefix ("prefixed"), a bare frame ("bare") or a prefix and a buffer that is no frame
-- ("unframed"); or nil and the number of bytes needed to tell.
local function unit_at(tvb, offset)
    local available = tvb:len() - offset
    local first = tvb(offset, 1):uint()
    if available < prefix_size + 1 then
        if first ~= frame_start and available == prefix_size and tvb(offset, 2):uint() == 0 then
            return prefix_size, "unframed"
        end
        return nil, prefix_size + 1
    end
    local counted = tvb(offset, 2):uint()
    if tvb(offset + 2, 1):uint() == frame_start and counted >= frame_overhead then
        if available < prefix_size + frame_header then
            return nil, prefix_size + frame_header
        end
        if tvb(offset + 4, 2):uint() == counted then
            return prefix_size + counted, "prefixed"
        end
    end
    if first == frame_start then
        if available < frame_header then
            return nil, frame_header
        end
        local length = tvb(offset + 2, 2):uint()
        if length >= frame_overhead then
            return length, "bare"
        end
    end
    return prefix_size + counted, "unframed"
end

local function dissect_unit(tvb, offset, size, kind, pinfo, tree)
    local range = tvb(offset, size)
    if kind == "bare" then
        dissect_frame(range, pinfo, tree)
        return
    end
    local item = tree:add(orvane, range, "Buffer with length prefix")
    item:add(f.prefix, range(0, prefix_size))
    if kind == "prefixed" then
        dissect_frame(range(prefix_size), pinfo, item)
    elseif size > prefix_size then
        dissect_unframed(range(prefix_size), pinfo, tree, item)
    end
end

-- A TCP segment: units one after the other; one that goes on past the segment waits for the
-- next one, which TCP reassembly adds.
local function dissect_stream(tvb, pinfo, tree)
    local offset = 0
    while offset < tvb:len() do
        local size, kind = unit_at(tvb, offset)
        if not size or offset + size > tvb:len() then
            pinfo.desegment_offset = offset
            pinfo.desegment_len = size and offset + size - tvb:len() or DESEGMENT_ONE_MORE_SEGMENT
            return tvb:len()
        end
        dissect_unit(tvb, offset, size, kind, pinfo, tree)
        offset = offset + size
    end
    return offset
end

local function dissect_discovery(tvb, pinfo, tree)
    local item = tree:add(orvane, tvb(), "Discovery")
    item:add(f.discovery_opcode, tvb(0, 1))
    if tvb:len() > 1 then
        item:add(f.discovery_data, tvb(1))
    end
    add_note(tvb(0, 1):uint() == probe_opcode and "Discovery probe" or "Discovery answer")
end

local function dissect_converter(tvb, pinfo, tree)
    local item = tree:add(orvane, tvb(), "Converter message")
    local text = tvb():raw()
    local call = text:match('"call"%s*:%s*"([^"]*)"')
    local ack = text:match('"ack"%s*:%s*"([^"]*)"')
    if call then
        item:add(f.converter_call, tvb(), call)
    end
    if ack then
        item:add(f.converter_ack, tvb(), ack)
    end
    add_note(call_name(text) or "not a converter call")
    hand_to_json(tvb(), pinfo, tree)
end

-- A datagram: the converter's JSON, a discovery message, or device frames and buffers, none of
-- which go on in another datagram.
local function dissect_datagram(tvb, pinfo, tree)
    if pinfo.src_port == converter_port or pinfo.dst_port == converter_port then
        dissect_converter(tvb, pinfo, tree)
        return
    end
    local first = tvb(0, 1):uint()
    if first == probe_opcode or first == answer_opcode then
        dissect_discovery(tvb, pinfo, tree)
        return
    end
    local offset = 0
    while offset < tvb:len() do
        local size, kind = unit_at(tvb, offset)
        if not size or offset + size > tvb:len() then
            local rest = tvb(offset)
            if kind == "bare" or kind == "prefixed" then
                tree:add(orvane, rest, "Device frame"):add(f.cut_short, rest)
                    :add_proto_expert_info(cut_short)
                add_note("frame cut short")
            else
                dissect_unframed(rest, pinfo, tree, tree:add(orvane, rest, "Datagram"))
            end
            return
        end
        dissect_unit(tvb, offset, size, kind, pinfo, tree)
        offset = offset + size
    end
end

function orvane.dissector(tvb, pinfo, tree)
    if tvb:len() == 0 then
        return 0
    end
    notes = {}
    json_left = json_per_packet
    local consumed = tvb:len()
    if pinfo.port_type == 2 then -- TCP
        consumed = dissect_stream(tvb, pinfo, tree)
    else
        dissect_datagram(tvb, pinfo, tree)
    end
    if #notes > 0 then
        pinfo.cols.protocol = "ORVANE"
        pinfo.cols.info = info_text()
    end
    return consumed
end

local tcp_ports = DissectorTable.get("tcp.port")
local udp_ports = DissectorTable.get("udp.port")
for _, port in ipairs(device_ports) do
    tcp_ports:add(port, orvane)
    udp_ports:add(port, orvane)
end
udp_ports:add(converter_port, orvane)
