-- The mail form: rich text with colours, gradients, sizes, bold and italic, outlines, underlines and
-- strike-throughs across line breaks, a named style, emotes and icons, and links that answer a tap.
Mail = {}

local mail = nil

-- A round picture drawn into a texture: the sample ships no picture sheets, so its emotes and icons are made here.
local function Disc(size, fill, rim, eyes)
    local tex = Engine.Texture2D(size, size)
    local c = (size - 1) / 2
    for y = 0, size - 1 do
        for x = 0, size - 1 do
            local dx, dy = x - c, y - c
            local d = math.sqrt(dx * dx + dy * dy)
            local px = { r = 0, g = 0, b = 0, a = 0 }
            if d <= c then px = (d > c - 2) and rim or fill end
            if eyes then
                local ex = math.abs(dx) - size * 0.18
                local ey = dy - size * 0.12
                if ex * ex + ey * ey < (size * 0.07) ^ 2 then px = rim end
                if dy < -size * 0.1 and dy > -size * 0.22 and math.abs(dx) < size * 0.22 then px = rim end
            end
            tex:SetPixel(x, y, px)
        end
    end
    tex:Apply()
    return Engine.Sprite.Create(tex, { x = 0, y = 0, width = size, height = size }, { x = 0.5, y = 0.5 })
end

-- Emote pools are found by their three-digit names; an icon is looked up by its sprite name first.
local function MakePictures()
    local pools = LuaHelper.GetPoolManager()
    local dark = { r = 0.35, g = 0.2, b = 0.05, a = 1 }
    pools:CreatePool("UI/TPSheetNew/Emoji/001", 0, 1, Disc(48, { r = 1, g = 0.85, b = 0.2, a = 1 }, dark, true))
    pools:CreatePool("UI/TPSheetNew/Emoji/002", 0, 1, Disc(48, { r = 0.55, g = 0.85, b = 1, a = 1 }, dark, true))
    pools:CreatePool("UI/TPSheetNew/Emoji/gold", 0, 1,
        Disc(36, { r = 1, g = 0.75, b = 0.1, a = 1 }, { r = 0.7, g = 0.45, b = 0, a = 1 }, false))
end

local function Rect(obj, anchor, pivot, pos, size)
    local rt = obj:GetComponent(Engine.RectTransform) or obj:AddComponent(Engine.RectTransform)
    rt.anchorMin = anchor
    rt.anchorMax = anchor
    rt.pivot = pivot
    rt.anchoredPosition = pos
    rt.sizeDelta = size
    return rt
end

local function Line(panel, y, size, markup)
    local obj = Engine.SceneObject("Message")
    obj.transform:SetParent(panel.transform, false)
    local text = obj:AddComponent(RichText)
    Rect(obj, { x = 0.5, y = 1 }, { x = 0.5, y = 1 }, { x = 0, y = y }, { x = 630, y = 160 })
    text.fontSize = size
    text.preWidth = 40
    text.preHeight = 40
    text.lineSpacing = 6
    text:SetOnClickEvent(function(arg) print("Mail: link " .. arg) end)
    text.text = markup
    return text
end

function Mail.Open()
    if mail then return mail end
    MakePictures()
    RichTextStyle.Instance:AddStyle("system", '{"color": "#8FD8FF", "italic": true, "underLine": "?color=#8FD8FF"}')
    local root = UIFormManager.Instance.InstanceRoot
    mail = Engine.SceneObject("MailForm")
    mail.transform:SetParent(root, false)
    local canvas = mail:AddComponent(Engine.Canvas)
    canvas.overrideSorting = true
    canvas.sortingOrder = 1000
    Rect(mail, { x = 0.5, y = 0.5 }, { x = 0.5, y = 0.5 }, { x = 0, y = 0 }, { x = 690, y = 1000 })
    mail:AddComponent(Engine.Image).color = { r = 0.1, g = 0.12, b = 0.18, a = 0.96 }

    Line(mail, -30, 44, "<b>Mail</b>  <color=#FFFFFF80>邮件 · 3 new</color>")
    Line(mail, -130, 30, "<b>Commander Li</b>: reinforcements <color=#FFD700>arrived</color> at "
        .. "<url=map:120,88><color=#4FC3F7><ul>(120, 88)</ul></color></url> [001]")
    Line(mail, -290, 30, "<i>Scout</i>: 敌军在<dl>北方</dl><color=#FF6060>南方</color>集结！"
        .. "Bounty <icon=Common:gold?w=32&h=32> ×500 <emote=002>")
    Line(mail, -450, 30, "<size=48><color=#FFE066FF33CC66FF><b>Victory!</b></color></size> "
        .. "<ol?color=#B03000>Outlined</ol> and <s=system>a system notice</s>")
    Line(mail, -610, 30, "<ul?color=#FF9F40>An underline that runs past the end of the line goes on below it, "
        .. "下划线跨行也不断。</ul> <dl?color=#FF4040>Struck</dl> [001]")
    Line(mail, -800, 26, "<url=mail:reply><color=#7CFC9A><b>Reply</b></color></url>   "
        .. "<url=mail:delete><color=#FF8080>Delete</color></url>   <icon=Missing:gem> no such sheet")
    return mail
end

function Mail.Close()
    if mail and Engine.IsAlive(mail) then Engine.Destroy(mail) end
    mail = nil
end
