-- The world map of the sample: coloured tiles, a few named buildings, grid lines, a march line, a drag that pans
-- the camera, a pinch that zooms it, a tap that selects a cell, and one tutorial step whose hole lets a tap
-- through to the map.
Map = { selected = nil, taps = 0, labels = {} }

local function Texture(w, h, paint)
    local t = Engine.Texture2D(w, h)
    for x = 0, w - 1 do
        for y = 0, h - 1 do t:SetPixel(x, y, paint(x, y)) end
    end
    t:Apply()
    return t
end

local function Swatch(r, g, b)
    local t = Texture(4, 4, function(x, y)
        local edge = (x == 0 or y == 0) and 0.8 or 1
        return { r = r * edge, g = g * edge, b = b * edge, a = 1 }
    end)
    local tile = Engine.Tilemaps.Tile()
    tile.sprite = Engine.Sprite.Create(t, { x = 0, y = 0, width = 4, height = 4 }, { x = 0.5, y = 0.5 }, 4)
    return tile
end

-- One step of a march line: a light chevron pointing along +x, repeated along the line.
local function MarchSprite()
    local t = Texture(16, 16, function(x, y)
        local d = math.abs(y - 7.5)
        local on = (x - d >= 2 and x - d <= 6)
        return on and { r = 1, g = 0.92, b = 0.45, a = 1 } or { r = 0, g = 0, b = 0, a = 0 }
    end)
    return Engine.Sprite.Create(t, { x = 0, y = 0, width = 16, height = 16 }, { x = 0.5, y = 0.5 }, 50)
end

local buildingList = {
    { -3, 2, "Mill" }, { 2, -4, "Barracks" }, { 4, 5, "Farm" }, { -5, -6, "Quarry" }, { 0, 0, "Keep" },
}

-- The map point under a screen point, or nil when the camera looks along the map plane.
local function PlanePoint(cam, screen)
    local ray = cam:ScreenPointToRay({ x = screen.x, y = screen.y, z = 0 })
    if math.abs(ray.direction.z) < 1e-6 then return nil end
    local t = -ray.origin.z / ray.direction.z
    return { x = ray.origin.x + ray.direction.x * t, y = ray.origin.y + ray.direction.y * t }
end

local function NameLabels(grid, cam)
    local canvasObject = Engine.SceneObject.Find("Labels")
    local canvas = canvasObject:GetComponent(Engine.Canvas)
    local template = Engine.SceneObject.Find("Labels/Name")
    for _, b in ipairs(buildingList) do
        local label = Engine.Instantiate(template, canvasObject.transform)
        label.name = "Name " .. b[3]
        label:SetActive(true)
        label:GetComponent(Engine.Text).text = b[3]
        local rect = label:GetComponent(Engine.RectTransform)
        rect.sizeDelta = { x = 180, y = 40 }
        label:AddComponent(Engine.CanvasGroup)
        local follow = label:AddComponent(HeroNameFollow)
        -- The label stands just above the building's cell. The labels' canvas is an overlay, which needs no
        -- interface camera: the map camera stands in for one.
        local centre = grid:GetCellCenterWorld({ x = b[1], y = b[2], z = 0 })
        follow:SetBase(cam, rect, label, centre, canvas, -40, false)
        Map.labels[b[3]] = label
    end
end

local function MarchLine(config)
    local line = Engine.SceneObject("March")
    line.transform:SetParent(config.soldierLinesParent, false)
    local sprite = line:AddComponent(Engine.SizedSpriteRenderer)
    sprite.drawMode = Engine.SizedSpriteRenderer.DrawMode.Tiled
    sprite.sprite = MarchSprite()
    sprite.sortingOrder = 5
    local march = line:AddComponent(TilemapSoldierLine)
    -- From the quarry to the keep.
    march:SetLineInfo({ x = -4.5, y = -5.5, z = 0 }, { x = 0.5, y = 0.5, z = 0 })
    Map.march = march
end

function Map.Build()
    local config = TilemapConfig.Instance()
    local grid = Engine.SceneObject.Find("Map/Grid"):GetComponent(Engine.Grid)
    local ground, buildings, far = config:GetLayer("Ground"), config:GetLayer("Buildings"), config:GetLayer("Sea")
    local grass, dirt, sea = Swatch(0.3, 0.6, 0.3), Swatch(0.55, 0.45, 0.3), Swatch(0.15, 0.3, 0.55)
    local house, keep = Swatch(0.85, 0.75, 0.6), Swatch(0.8, 0.2, 0.2)
    for x = -16, 16 do
        for y = -16, 16 do
            far:SetTile({ x = x, y = y, z = 0 }, sea)
            if math.abs(x) <= 8 and math.abs(y) <= 12 then
                ground:SetTile({ x = x, y = y, z = 0 }, ((x + y) % 5 == 0) and dirt or grass)
            end
        end
    end
    for _, b in ipairs(buildingList) do
        buildings:SetTile({ x = b[1], y = b[2], z = 0 }, b[3] == "Keep" and keep or house)
    end
    Map.buildings = buildings
    Map.config = config
    local cam = Engine.Camera.main
    MarchLine(config)
    -- The coarse grid, a line every four cells, is drawn in gold.
    local gold = Engine.Material(nil)
    gold.color = { r = 1, g = 0.85, b = 0.3, a = 0.7 }
    Engine.SceneObject.Find("Map/Coarse"):GetComponent(Engine.LineMeshRenderer).sharedMaterial = gold

    local mapCamera = cam.sceneObject:GetComponent(TilemapCamera)
    -- A drag pans: the map point under the finger stays under it. A pinch zooms (the map camera does that).
    local dragging, grabbed = false, nil
    mapCamera:SetBeginDrag(function(p) dragging, grabbed = true, p end)
    mapCamera:SendEndDrag(function(p) dragging = false end)
    mapCamera:SetClickEvent(function(p)
        Map.taps = Map.taps + 1
        Map.selected = buildings:WorldToCell(p)
        print(string.format("selected %d,%d", Map.selected.x, Map.selected.y))
    end)
    Engine.Update:Add(function()
        if not dragging or Engine.Input.touchCount > 1 or not mapCamera.AllowDrag then return end
        local here = PlanePoint(cam, Engine.Input.mousePosition)
        if not here then return end
        local tr = cam.sceneObject.transform
        local c = tr.position
        tr.position = { x = c.x - (here.x - grabbed.x), y = c.y - (here.y - grabbed.y), z = c.z }
    end)

    -- The tutorial step: a hole over the keep; a tap inside reaches the map and ends the step.
    local tutorial = Engine.SceneObject.Find("Tutorial")
    local guide = Engine.SceneObject.Find("Tutorial/GuideCanvas/Guide"):GetComponent(UIGuideHelper)
    local hole = Engine.SceneObject.Find("Tutorial/Hole"):GetComponent(Engine.RectTransform)
    guide:SetClickCallback(function(inside)
        print("tutorial tap " .. tostring(inside))
        if inside then
            guide:ClearFocus()
            tutorial:SetActive(false)
        end
    end)
    Map.guide = guide

    NameLabels(grid, cam)
    -- The hole stands over the keep wherever the screen's shape puts it, a cell and a margin wide. The tutorial's
    -- canvas is an overlay, whose units are pixels.
    local keep = cam:WorldToScreenPoint(grid:GetCellCenterWorld({ x = 0, y = 0, z = 0 }))
    local side = 120 * cam.pixelHeight / 1334
    hole.anchoredPosition = { x = keep.x, y = keep.y }
    hole.sizeDelta = { x = side, y = side }
    guide:FocusOnRect(hole, false)
end

return Map
