-- The game module: the host hands over through these functions.
require("Logic.UIManager")
require("Logic.Mail")
require("Logic.Network")
require("Logic.Map")
Game = {}

local frames = 0
local mapRequested = false
local mapLoading = false

function Game.SetGameVersion(app, res) print("Game.SetGameVersion", app, res) end
function Game.SetVerify(flag) print("Game.SetVerify", flag) end
function Game.SetGamePlatform(p) print("Game.SetGamePlatform", p) end
function Game.SetGameConf(conf)
    print("Game.SetGameConf", conf)
    local ok, settings = pcall(require("cjson").decode, conf)
    if ok and type(settings) == "table" then Network.Connect(settings.host, settings.port) end
end

local texts = {
    en = { title = "Vantor Forms", countdown = "Count-down", dialog = "Notice", close = "Close", map = "World map",
           body = "A dialog over the blurred interface.",
           news = "Welcome to the sample: forms, a blurred dialog, a count-down and two languages." },
    zh = { title = "万托界面", countdown = "倒计时", dialog = "提示", close = "关闭", map = "世界地图",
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

local language = nil  -- the main form's language drop-down

local function ShowMain()
    local main = UIManager.Open("MainForm", "First")
    language = Find(main, "Header/Language"):GetComponent(Engine.Dropdown)
    language.onValueChanged:Add(function(v) UseLanguage(v == 0 and "en" or "zh") end)
    local fan = Find(main, "Fan"):GetComponent(CircleLayout)
    fan:FillTransArrBySibling()
    fan:SetCircle()
    Style(main, "Header/Title", 48)
    Style(main, "Marquee/Msg", 32, 3, true)
    Style(main, "Footer/Label", 36, 5)
    Style(main, "Footer/Clock", 44, 3)
    Style(main, "MapButton/Label", 34)
    -- The map replaces the interface's scene, so it is opened between frames, not inside the click.
    Find(main, "MapButton"):GetComponent(Engine.Button).onClick:Add(function() mapRequested = true end)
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

-- The forms, the blurred dialog, the count-down, the marquee, the language switch and the mail, one after another.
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
        language.value = 1  -- as a player choosing from the drop-down
    elseif step == 22 then
        UIManager.Close("Dialog")
        Mail.Open()
    end
end

function Game.OnInitOK()
    print("Game.OnInitOK")
    -- Started on the map scene (vantor sample --scene Scenes/Map.json): the map takes over.
    if TilemapConfig.Instance() then
        require("Logic.Map")
        Map.Build()
        return
    end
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
        if mapRequested then
            mapRequested = false
            started = nil
            Game.OpenMap()
        end
        -- The map's objects start in the frame after their scene loads.
        if mapLoading and TilemapConfig.Instance() then
            mapLoading = false
            Map.Build()
            print("Game: the world map is open")
        end
        if started and frames > started then DemoStep(frames - started) end
    end)
end

-- The world map: its scene in place of the interface's, then its tiles and input.
function Game.OpenMap()
    Engine.LoadScene("Scenes/Map.json")
    mapLoading = true
end

-- The back key leaves the game.
function Game.OnBackPressed()
    print("Game.OnBackPressed")
    Engine.Quit(0)
end
