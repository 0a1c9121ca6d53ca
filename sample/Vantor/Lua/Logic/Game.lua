-- The game module: the host hands over through these functions.
require("Logic.UIManager")
Game = {}

local frames = 0

function Game.SetGameVersion(app, res) print("Game.SetGameVersion", app, res) end
function Game.SetVerify(flag) print("Game.SetVerify", flag) end
local platform = nil
function Game.SetGamePlatform(p)
    platform = p
    print("Game.SetGamePlatform", p)
end
function Game.SetGameConf(conf) print("Game.SetGameConf", conf) end

local texts = {
    en = { title = "Vantor Forms", countdown = "Count-down", dialog = "Notice", close = "Close",
           body = "A dialog over the blurred interface.",
           news = "Welcome to the sample: forms, a blurred dialog, a count-down and two languages." },
    zh = { title = "万托界面", countdown = "倒计时", dialog = "提示", close = "关闭",
           body = "模糊界面上的对话框。",
           news = "欢迎来到示例：界面、模糊对话框、倒计时与语言切换。" },
}

local function Find(form, path)
    local t = form.transform:Find(path)
    return t and t.sceneObject
end

-- Text settings are not part of templates yet: size and alignment are given here.
local function Style(form, path, size, align, overflow)
    local text = Find(form, path):GetComponent(Engine.Text)
    text.fontSize = size
    text.alignment = align or 4
    if overflow then text.horizontalOverflow = 1 end
    return text
end

local function UseLanguage(name)
    local lang = Lang.instance()
    lang:SetLang(name)
    lang:Clear()
    for k, v in pairs(texts[name]) do lang:AddLang(k, v) end
    lang:Reload()
    local main = UIManager.Get("MainForm")
    if main then
        local roll = Find(main, "Marquee"):GetComponent(RollMessage)
        roll:ClearRoll()
        roll:AddMessage(lang:GetValue("news"))
    end
end

local function ShowMain()
    local mgr = UIFormManager.Instance
    local canvas = mgr.InstanceRoot.sceneObject:GetComponent(Engine.Canvas)
    canvas.worldCamera = mgr.UICamera
    local main = UIManager.Open("MainForm", "First")
    local fan = Find(main, "Fan"):GetComponent(CircleLayout)
    fan:FillTransArrBySibling()
    fan:SetCircle()
    Style(main, "Header/Title", 48)
    Style(main, "Marquee/Msg", 32, 3, true)
    Style(main, "Footer/Label", 36, 5)
    Style(main, "Footer/Clock", 44, 3)
    local clock = Find(main, "Footer/Clock")
    clock:GetComponent(TextGradientColor):SetFirstColor("#FFE066")
    clock:GetComponent(TextGradientColor):SetEndColor("#33CC66")
    clock:GetComponent(TimeTick):TimerTick(0, 3725, nil, function() print("count-down done") end, 1, 0, true)
    UIManager.Open("Toast", "Normal")
end

-- Sounds are clips of the "sounds" bundle (Assets/Sounds, packed by the release tool), played by the sound manager.
-- A scene in editor mode opens no bundles, and there they are silent.
local function PlayClick()
    LuaHelper.GetSoundManager():PlaySound("sounds", "click")
end

-- A mark flashes on a pressed button: taken from a pool, and given back half a second later, when `after` runs.
local flashes = {}  -- { mark, frame to give it back, after }
local function Flash(button, after)
    local pools = LuaHelper.GetPoolManager()
    if not pools:GetPool("ClickMark") then
        local template = Engine.SceneObject.Find("Hud/Badge")
        if not template then
            if after then after() end
            return
        end
        pools:CreatePool("ClickMark", 2, 4, template)
    end
    local mark = pools:Get("ClickMark")
    mark.transform:SetParent(button.transform, false)
    local rect = mark:GetComponent(Engine.RectTransform)
    rect.anchorMin = { x = 1, y = 1 }
    rect.anchorMax = { x = 1, y = 1 }
    rect.pivot = { x = 0.5, y = 0.5 }
    rect.anchoredPosition = { x = 0, y = 0 }
    rect.sizeDelta = { x = 28, y = 28 }
    flashes[#flashes + 1] = { mark, frames + 15, after }
end

local function GiveBackFlashes()
    for i = #flashes, 1, -1 do
        local f = flashes[i]
        if frames >= f[2] then
            LuaHelper.GetPoolManager():Release("ClickMark", f[1])
            table.remove(flashes, i)
            if f[3] then f[3]() end
        end
    end
end

local blurred = nil
local started = nil  -- the frame the interface demonstration began

-- The forms, the blurred dialog, the count-down, the marquee and the language switch, one after another.
local function StartDemo()
    if started then return end
    started = frames
    local hud = Engine.SceneObject.Find("Hud")
    if hud then hud:SetActive(false) end
    ShowMain()
end

local function DemoStep(step)
    if step == 1 then
        UseLanguage("en")
    elseif step == 6 then
        -- The capture is drawn when the interface camera renders this frame; the dialog shows it from the next.
        blurred = UIFormManager.Instance:CreateBlurredCurrentUITexture()
        UIManager.Close("Toast")
    elseif step == 7 then
        PlayClick()
        local dialog = UIManager.Open("Dialog", "Top")
        Find(dialog, "Backdrop"):GetComponent(Engine.RawImage).texture = blurred
        Style(dialog, "Panel/Title/Caption", 40)
        Style(dialog, "Panel/Body", 30)
        Style(dialog, "Panel/Close/Label", 34)
        Lang.instance():Reload()
        local close = Find(dialog, "Panel/Close")
        close:GetComponent(ButtonEx).onClick:Add(function()
            PlayClick()
            UIManager.Close("Dialog")
        end)
    elseif step == 16 then
        UseLanguage("zh")
    end
end

function Game.OnInitOK()
    print("Game.OnInitOK")
    Lang.instance()
    LuaHelper.GetSoundManager():PlayBackgroundSound("sounds", "theme")
    local play = Engine.SceneObject.Find("Hud/Play")
    if play then
        play:GetComponent(Engine.Button).onClick:Add(function()
            print("Play pressed")
            PlayClick()
            Flash(play, StartDemo)
        end)
    end
    Engine.Update:Add(function(dt, unscaledDt)
        frames = frames + 1
        GiveBackFlashes()
        if frames == 3 then
            print("three frames, dt " .. string.format("%.4f", dt))
        end
        -- On a phone the demonstration starts by itself; on a desktop the Play button starts it.
        if frames == 2 and platform ~= "PC" then StartDemo() end
        if started and frames > started then DemoStep(frames - started) end
    end)
end

function Game.OnBackPressed() print("Game.OnBackPressed") end
